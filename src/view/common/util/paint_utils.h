#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>

class QPainter;

namespace cantiva {

// Solid and dashed line drawing. The rectangle variants draw the line opaque into an
// off-screen picture of the rectangle (points in the rectangle's own coordinates, origin at
// its top-left corner) and blend that picture once at the colour's alpha, so a translucent
// polyline keeps one even alpha where its segments overlap. Every operation leaves the
// painter's state as it found it. Dash and gap lengths are in pen widths.
class PaintUtils {
 public:
  PaintUtils() = delete;

  // Square caps, bevel joins, antialiased.
  static void drawSolidLine(QPainter* painter, const QList<QPointF>& points, QColor color,
                            float width);
  static void drawSolidLine(QPainter* painter, QPointF from, QPointF to, QColor color, float width);
  static void drawSolidLine(QPainter* painter, const QRect& rect, QList<QPointF> points,
                            QColor color, float width);

  // Flat caps, rounded joins, antialiased.
  static void drawDashLine(QPainter* painter, const QList<QPointF>& points, QColor color,
                           float width, float dash, float gap);
  // Flat caps, bevel joins, with the painter's own antialiasing setting.
  static void drawDashLine(QPainter* painter, QPointF from, QPointF to, QColor color, float width,
                           float dash, float gap);
  static void drawDashLine(QPainter* painter, const QRect& rect, QList<QPointF> points,
                           QColor color, float width, float dash, float gap);
};

}  // namespace cantiva
