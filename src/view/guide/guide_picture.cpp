/*
 * Draws a resource through QIcon, which supplies a pixmap for the requested size; drawPixmap then
 * scales whatever it gets to fill the rectangle.
 */
#include "view/guide/guide_picture.h"

#include <QIcon>

namespace cantiva::guide {

void PaintPicture(QPainter& painter, const char* path, const QRect& rect) {
  const QIcon icon(QString::fromUtf8(path));
  painter.drawPixmap(rect, icon.pixmap(rect.size(), QIcon::Normal, QIcon::Off));
}

}  // namespace cantiva::guide
