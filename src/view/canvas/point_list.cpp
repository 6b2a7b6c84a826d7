/*
 * Keeps curve points ordered by x, in ticks, together with a smooth painter path through them in
 * scene pixels. Inserting into a non-empty list, removing or replacing points rebuilds the path.
 * The path holds the scale of the moment it was built, and the points are shared pointers, so
 * after a zoom or a change to a point from outside it is stale until ResetPainterPath runs.
 */
#include "view/canvas/point_list.h"

#include <cmath>

namespace cantiva {

namespace {
// Scene pixels per tick at zoom 1.
constexpr double kBasePixelsPerTick = 0.1;
constexpr double kHalf = 0.5;
}  // namespace

PointList::PointList(PixelsPerTick pixels_per_tick)
    : pixels_per_tick_(std::move(pixels_per_tick)) {}

void PointList::InsertPointInOrder(const std::shared_ptr<QPointF>& point) {
  if (points_.isEmpty()) {
    points_.append(point);
    return;
  }
  const double x = point->x();
  qsizetype low = 0;
  qsizetype high = points_.size() - 1;
  // The search narrows to two neighbours, and the checks below choose the place before, between or
  // after them. Among x 10, 20, 30, a new 25 ends with low at 20 and high at 30 and goes in at
  // index 2; 40 goes to the end. A point with an equal x goes directly before one already there.
  while (low + 1 < high) {
    const qsizetype middle = (low + high) / 2;
    if (points_.at(middle)->x() > x) {
      high = middle;
    } else {
      low = middle;
    }
  }
  qsizetype index = high + 1;
  if (points_.at(low)->x() >= x) {
    index = low;
  } else if (points_.at(high)->x() >= x) {
    index = high;
  }
  points_.insert(index, point);
  ResetPainterPath();
}

void PointList::RemovePoint(const std::shared_ptr<QPointF>& point) {
  // Compares pointers, not coordinates: an equal point held by another pointer is not found, and
  // the list stays as it is.
  const qsizetype index = points_.indexOf(point);
  if (index < 0) return;
  points_.removeAt(index);
  ResetPainterPath();
}

void PointList::RemoveAllPoints() {
  points_.clear();
  path_.clear();
}

void PointList::ResetPainterPath() {
  path_.clear();
  if (points_.size() < 2) return;
  path_.moveTo(PixelX(*points_.front()), points_.front()->y());
  for (qsizetype index = 1; index < points_.size(); ++index) {
    const QPointF& from = *points_.at(index - 1);
    const QPointF& to = *points_.at(index);
    const double from_x = PixelX(from);
    const double to_x = PixelX(to);
    const double middle = from_x + (to_x - from_x) * kHalf;
    // Both control points sit halfway in x at the height of their own end, so the curve leaves and
    // reaches each point level. From (0, 10) to (100, 50) they are (50, 10) and (50, 50).
    path_.cubicTo(middle, from.y(), middle, to.y(), to_x, to.y());
  }
}

std::pair<int, int> PointList::PathRange() const {
  if (points_.size() < 2) return {0, 0};
  return {static_cast<int>(std::trunc(points_.front()->x())),
          static_cast<int>(std::trunc(points_.back()->x()))};
}

// Takes t from 0 to 1 along the path and returns scene pixels in x, not ticks.
QPointF PointList::PointAtPercent(double t) const { return path_.pointAtPercent(t); }

PointList PointList::Clone() const {
  PointList copy(pixels_per_tick_);
  // Each point is copied into a new object, so moving a point of the copy leaves this list alone.
  for (const auto& point : points_) copy.points_.append(std::make_shared<QPointF>(*point));
  copy.path_ = path_;
  return copy;
}

QList<QPointF> PointList::Coordinates() const {
  QList<QPointF> coordinates;
  coordinates.reserve(points_.size());
  for (const auto& point : points_) coordinates.append(*point);
  return coordinates;
}

// Keeps the given order without sorting, so the coordinates must already ascend in x for later
// insertions to find their place.
void PointList::ReplacePoints(const QList<QPointF>& coordinates) {
  points_.clear();
  for (const QPointF& coordinate : coordinates) {
    points_.append(std::make_shared<QPointF>(coordinate));
  }
  ResetPainterPath();
}

double PointList::PixelX(const QPointF& point) const {
  const double scale = pixels_per_tick_ ? pixels_per_tick_() : kBasePixelsPerTick;
  // Drops the fraction of a tick before scaling: x 12.7 at 0.1 px per tick gives 1.2, not 1.27.
  return std::trunc(point.x()) * scale;
}

}  // namespace cantiva
