#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <functional>
#include <memory>
#include <utility>

namespace cantiva {

// The anchor points of the pitch line's anchor tool, kept in ascending order of x, and the
// smooth path drawn through them. A point's x is a song tick (a whole number held as a
// double), its y the scene y under the pointer when it was placed. Copies share the point
// objects; Clone() makes new ones.
class PointList {
 public:
  // Scene pixels per tick of the time axis at its current zoom.
  using PixelsPerTick = std::function<double()>;

  // Without an axis a tick is 0.1 px wide (the axis at zoom 1).
  PointList() = default;
  explicit PointList(PixelsPerTick pixels_per_tick);

  const QList<std::shared_ptr<QPointF>>& points() const { return points_; }
  const QPainterPath& path() const { return path_; }

  // At the sorted place by x; a point with the x of an existing one goes before it.
  void InsertPointInOrder(const std::shared_ptr<QPointF>& point);
  // Removes the entry holding that point object (not one with equal coordinates).
  void RemovePoint(const std::shared_ptr<QPointF>& point);
  void RemoveAllPoints();
  // Rebuilds the path for the axis's current zoom: from the first point a cubic segment to
  // each next one, both control points at the middle x, level at every point. Empty below
  // two points.
  void ResetPainterPath();
  // (first tick, last tick); (0, 0) below two points.
  std::pair<int, int> PathRange() const;
  QPointF PointAtPercent(double t) const;
  // New point objects with the same coordinates, the same axis and the same path.
  PointList Clone() const;
  // The points' coordinates in their order: values that outlive the list and its axis.
  QList<QPointF> Coordinates() const;
  // New point objects at `coordinates` (in ascending order of x, as Coordinates() gives
  // them) in place of the points; the axis stays.
  void ReplacePoints(const QList<QPointF>& coordinates);

 private:
  double PixelX(const QPointF& point) const;

  QList<std::shared_ptr<QPointF>> points_;
  QPainterPath path_;
  PixelsPerTick pixels_per_tick_;
};

}  // namespace cantiva
