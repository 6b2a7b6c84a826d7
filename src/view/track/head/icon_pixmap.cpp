/*
 * Looks an image up in QPixmapCache, decodes it on a miss and stores it only if decoding
 * succeeded.
 */
#include "view/track/head/icon_pixmap.h"

#include <QImageReader>
#include <QPixmapCache>

#include "models/util/model_log.h"

namespace cantiva {

namespace {
constexpr char kLogCatImg[] = "LOG_CAT_IMG";
}  // namespace

QPixmap GetIconPixmap(const QString& path, int width, int height) {
  // The requested size is part of the key: "a.png" at 24 by 16 becomes "a.png24_16", separate from
  // its other sizes.
  const QString key = path + QString::number(width) + QStringLiteral("_") + QString::number(height);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  QImageReader reader(path);
  if (width >= 1 && height >= 1) reader.setScaledSize(QSize(width, height));
  pixmap = QPixmap::fromImageReader(&reader);
  if (pixmap.isNull()) {
    MODEL_LOG(WARNING, kLogCatImg)
        << "Error loading icon pixmap " << path << ": " << reader.errorString();
    // Callers thus get a pixmap that is not null but draws nothing.
    QPixmap placeholder(1, 1);
    placeholder.fill(Qt::transparent);
    return placeholder;
  }
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

}  // namespace cantiva
