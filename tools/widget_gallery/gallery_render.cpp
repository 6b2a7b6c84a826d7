/*
 * Builds each gallery entry's widget, shows it, grabs its pixels and paints them over a dark
 * ground, then saves the result as a PNG. WriteScreenshots stops at the first failure, so pictures
 * saved before it stay in the folder.
 */
#include "gallery_render.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace cantiva::gallery {

namespace {

constexpr QColor kBackdrop(0x10, 0x12, 0x16);

}  // namespace

QImage RenderEntry(const GalleryEntry& entry) {
  std::unique_ptr<QWidget> widget = entry.make();
  widget->ensurePolished();
  // An explicit resize() sets WA_Resized, so a widget with a chosen size keeps it and the others
  // take their size hint.
  if (!widget->testAttribute(Qt::WA_Resized)) widget->adjustSize();
  widget->show();
  QApplication::processEvents();
  const QPixmap grabbed = widget->grab();
  widget->hide();
  // Translucent widgets are drawn over the dark ground of the program's windows.
  QImage picture(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
  // At ratio 2 a 200-wide widget grabs 400 pixels; with equal ratios the pixmap fills the picture
  // exactly.
  picture.setDevicePixelRatio(grabbed.devicePixelRatio());
  picture.fill(kBackdrop);
  QPainter painter(&picture);
  painter.drawPixmap(0, 0, grabbed);
  return picture;
}

QString WriteScreenshots(const QDir& dir) {
  if (!dir.mkpath(".")) return QStringLiteral("cannot create %1").arg(dir.path());
  for (const GalleryEntry& entry : GalleryEntries()) {
    const QString path = dir.filePath(entry.name + ".png");
    if (!RenderEntry(entry).save(path)) return QStringLiteral("cannot write %1").arg(path);
  }
  return QString();
}

}  // namespace cantiva::gallery
