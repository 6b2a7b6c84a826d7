/*
 * Checks the list of curve points: its order by tick, the tick range, the painter path built from
 * the points, and removal and cloning. Points are shared pointers whose x is a tick, and the path
 * turns that into pixels with the zoom function given to the list. Tests that need no zoom leave
 * the function out.
 */
#include "view/canvas/point_list.h"

#include <gtest/gtest.h>

namespace cantiva::test {
namespace {

std::shared_ptr<QPointF> Point(double x, double y) { return std::make_shared<QPointF>(x, y); }

TEST(PointListTest, PointsStayInTickOrderAndANewPointWithAnExistingTickGoesBeforeIt) {
  PointList list;
  const auto older = Point(200, 1);
  for (const auto& point : {Point(400, 0), older, Point(100, 0), Point(300, 0)}) {
    list.InsertPointInOrder(point);
  }
  const auto newer = Point(200, 2);
  list.InsertPointInOrder(newer);
  QList<double> ticks;
  for (const auto& point : list.points()) ticks.append(point->x());
  EXPECT_EQ(ticks, (QList<double>{100, 200, 200, 300, 400}));
  // Shared pointers compare by address, which tells the two points at tick 200 apart.
  EXPECT_EQ(list.points().at(1), newer);
  EXPECT_EQ(list.points().at(2), older);
}

TEST(PointListTest, ThePathRangeIsTheFirstAndLastTickAndZeroBelowTwoPoints) {
  PointList list;
  EXPECT_EQ(list.PathRange(), std::make_pair(0, 0));
  list.InsertPointInOrder(Point(120.7, 0));
  EXPECT_EQ(list.PathRange(), std::make_pair(0, 0));
  EXPECT_TRUE(list.path().isEmpty());
  list.InsertPointInOrder(Point(960.9, 10));
  // The ticks are cut to whole numbers, not rounded: 120.7 becomes 120 and 960.9 becomes 960.
  EXPECT_EQ(list.PathRange(), std::make_pair(120, 960));
}

TEST(PointListTest, ThePathRunsLevelThroughEachPointAtTheAxisZoom) {
  double pixels_per_tick = 0.1;
  PointList list([&] { return pixels_per_tick; });
  list.InsertPointInOrder(Point(0, 100));
  list.InsertPointInOrder(Point(1000, 200));
  EXPECT_EQ(list.PointAtPercent(0), QPointF(0, 100));
  EXPECT_EQ(list.PointAtPercent(1), QPointF(100, 200));
  EXPECT_NEAR(list.PointAtPercent(0.5).y(), 150, 1e-6);
  // The list reads the zoom through the lambda, so after the reset the point at tick 1000 moves
  // from 100 to 200 px.
  pixels_per_tick = 0.2;
  list.ResetPainterPath();
  EXPECT_EQ(list.PointAtPercent(1), QPointF(200, 200));
}

TEST(PointListTest, RemovalGoesByIdentityAndACloneHasPointsOfItsOwn) {
  PointList list;
  const auto kept = Point(10, 1);
  list.InsertPointInOrder(kept);
  list.InsertPointInOrder(Point(20, 2));
  // An equal point, but another object: nothing may be removed.
  list.RemovePoint(Point(10, 1));
  EXPECT_EQ(list.points().size(), 2);

  const PointList copy = list.Clone();
  ASSERT_EQ(copy.points().size(), 2);
  EXPECT_NE(copy.points().front(), kept);
  EXPECT_EQ(*copy.points().front(), *kept);
  EXPECT_EQ(copy.path(), list.path());

  list.RemovePoint(kept);
  EXPECT_EQ(list.points().size(), 1);
  list.RemoveAllPoints();
  EXPECT_TRUE(list.points().isEmpty());
  EXPECT_TRUE(list.path().isEmpty());
  // Emptying the original must leave the clone's own points in place.
  EXPECT_EQ(copy.points().size(), 2);
}

}  // namespace
}  // namespace cantiva::test
