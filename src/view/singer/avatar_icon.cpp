/*
 * Paints the label's pixmap through a circular clip, then strokes the ring along the circle's
 * edge.
 */
#include "view/singer/avatar_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace cantiva {

AvatarIcon::AvatarIcon(QWidget* parent) : QLabel(parent) {}

void AvatarIcon::set_ring_color(const QColor& color) {
  ring_color_ = color;
  update();
}

void AvatarIcon::paintEvent(QPaintEvent* /*event*/) {
  const int b = ring_width_;
  const QRect inner(b, b, width() - 2 * b, height() - 2 * b);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath circle;
  circle.addEllipse(inner);
  painter.setClipPath(circle);
  painter.drawPixmap(inner, pixmap());
  painter.setPen(ring_color_);
  painter.setBrush(Qt::NoBrush);
  // Corner points are inclusive: at width 40 and ring 1 this spans 1 to 38, the same as |inner|.
  painter.drawEllipse(QRect(QPoint(b, b), QPoint(width() - 1 - b, height() - 1 - b)));
}

}  // namespace cantiva
