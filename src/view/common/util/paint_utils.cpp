/*
 * Draws solid and dashed lines through points, either straight onto the painter or by way of a
 * temporary picture. The direct forms build a pen and stroke with it, blending by the colour's own
 * alpha. The forms with a rectangle draw in opaque colour on the picture, which is then blended in
 * as a whole, so that overlapping strokes do not add up. The painter's state is restored after
 * each call.
 */
#include "view/common/util/paint_utils.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace cantiva {

namespace {

QPen SolidPen(const QColor& color, float width) {
  return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen DashPen(const QColor& color, float width, float dash, float gap, Qt::PenJoinStyle join) {
  QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, join);
  // Qt measures the pattern in pen widths: width 2 with dash 4 and gap 3 gives dashes of 8 pixels
  // and gaps of 6. The flat cap keeps dashes from growing into the gaps.
  pen.setDashPattern({dash, gap});
  return pen;
}

void DrawPolyline(QPainter* painter, const QList<QPointF>& points, const QPen& pen) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(pen);
  painter->drawPolyline(QPolygonF(points));
  painter->restore();
}

// Runs |draw| with the opaque colour on a transparent picture of the rectangle and blends
// the picture in at the colour's alpha.
void DrawBlended(QPainter* painter, const QRect& rect, const QColor& color,
                 const std::function<void(QPainter*, const QColor&)>& draw) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QColor opaque = color;
  opaque.setAlpha(255);
  QPixmap picture(rect.size());
  picture.fill(Qt::transparent);
  {
    // The picture's origin is the rectangle's top left corner, so |draw| must use points relative
    // to it; what lies outside is cut off. The block ends this painter before the picture is used.
    QPainter picture_painter(&picture);
    draw(&picture_painter, opaque);
  }
  // Replaces the opacity the caller had set instead of multiplying with it; restore brings the
  // caller's value back. An alpha of 128 gives about 0.5.
  painter->setOpacity(color.alpha() / 255.0);
  painter->drawPixmap(rect, picture);
  painter->setOpacity(1);
  painter->restore();
}

}  // namespace

void PaintUtils::drawSolidLine(QPainter* painter, const QList<QPointF>& points, QColor color,
                               float width) {
  DrawPolyline(painter, points, SolidPen(color, width));
}

void PaintUtils::drawSolidLine(QPainter* painter, QPointF from, QPointF to, QColor color,
                               float width) {
  DrawPolyline(painter, {from, to}, SolidPen(color, width));
}

void PaintUtils::drawSolidLine(QPainter* painter, const QRect& rect, QList<QPointF> points,
                               QColor color, float width) {
  // Calls the overload without a rectangle, so the line looks the same as when drawn directly.
  // Capturing by reference works because DrawBlended runs the lambda before it returns.
  DrawBlended(painter, rect, color, [&](QPainter* target, const QColor& opaque) {
    drawSolidLine(target, points, opaque, width);
  });
}

void PaintUtils::drawDashLine(QPainter* painter, const QList<QPointF>& points, QColor color,
                              float width, float dash, float gap) {
  DrawPolyline(painter, points, DashPen(color, width, dash, gap, Qt::RoundJoin));
}

void PaintUtils::drawDashLine(QPainter* painter, QPointF from, QPointF to, QColor color,
                              float width, float dash, float gap) {
  // Does not switch antialiasing on, unlike the forms that go through DrawPolyline; the painter's
  // own setting applies.
  painter->save();
  painter->setPen(DashPen(color, width, dash, gap, Qt::BevelJoin));
  painter->drawLine(from, to);
  painter->restore();
}

void PaintUtils::drawDashLine(QPainter* painter, const QRect& rect, QList<QPointF> points,
                              QColor color, float width, float dash, float gap) {
  DrawBlended(painter, rect, color, [&](QPainter* target, const QColor& opaque) {
    drawDashLine(target, points, opaque, width, dash, gap);
  });
}

}  // namespace cantiva
