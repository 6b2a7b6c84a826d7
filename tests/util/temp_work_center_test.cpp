/*
 * Pins down how colours are dealt out to works. Each work id has its own counter, which runs
 * through the fifteen colours of group 0, then the fifteen of group 1, and wraps to the start.
 * GetWorkNxtColor gives the next colour, or the first one for a new id, while GetWorkLatestColor
 * reads the current colour without moving on. Each test builds its own palette, so counters do not
 * carry over.
 */
#include "works/bean/temp_work_center.h"

#include <gtest/gtest.h>

#include <QSet>

#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

constexpr char kFirstColor[] = "#8E9CB6";

TEST(TempWorkCenterTest, GroupsHoldFifteenColoursEach) {
  const TempWorkCenter palette;
  EXPECT_EQ(palette.GetColorGroup(0).size(), 15);
  EXPECT_EQ(palette.GetColorGroup(1).size(), 15);
  EXPECT_EQ(palette.GetColorGroup(0).first(), kFirstColor);
  EXPECT_EQ(palette.GetColorGroup(1).first(), "#CA7E35");
  EXPECT_EQ(palette.GetColorGroup(0).last(), "#FF4DD2");
  EXPECT_EQ(palette.GetColorGroup(1).last(), "#FF4DD2");
  // Addresses are compared: index 5 yields the very list of group 1, not an equal copy.
  EXPECT_EQ(&palette.GetColorGroup(5), &palette.GetColorGroup(1));
}

TEST(TempWorkCenterTest, ReturnsToFirstColourAfterThirtySteps) {
  TempWorkCenter palette;
  QList<QString> cycle;
  for (int step = 0; step < 30; ++step) cycle.append(palette.GetWorkNxtColor(-1));
  EXPECT_EQ(cycle.first(), kFirstColor);
  EXPECT_EQ(palette.GetWorkNxtColor(-1), kFirstColor);

  QList<QString> everything = palette.GetColorGroup(0) + palette.GetColorGroup(1);
  EXPECT_EQ(cycle, everything);
  for (int i = 0; i < cycle.size(); ++i) {
    // The modulo pairs step 29 with step 0. Both groups end in #FF4DD2, so steps 14 and 29 are
    // equal, but they are not neighbours.
    EXPECT_NE(cycle.at(i), cycle.at((i + 1) % cycle.size())) << "step " << i;
  }
}

TEST(TempWorkCenterTest, LatestColourCreatesCounterAtFirstColour) {
  TempWorkCenter palette;
  EXPECT_EQ(palette.GetWorkLatestColor(3), kFirstColor);
  // The counter exists now, so the next colour is the second one.
  EXPECT_EQ(palette.GetWorkNxtColor(3), "#FEC37D");
  EXPECT_EQ(palette.GetWorkLatestColor(3), "#FEC37D");
}

TEST(TempWorkCenterTest, WorksCountIndependently) {
  TempWorkCenter palette;
  palette.GetWorkNxtColor(-1);
  palette.GetWorkNxtColor(-1);
  EXPECT_EQ(palette.GetWorkNxtColor(7), kFirstColor);
  EXPECT_EQ(palette.GetWorkLatestColor(-1), "#FEC37D");
}

TEST(TempWorkCenterTest, SetWorkColorRecordsGroupPositions) {
  TempWorkCenter palette;
  palette.SetWorkColor(1, "#F77E66");  // group 0, position 2
  EXPECT_EQ(palette.GetWorkLatestColor(1), "#F77E66");
  palette.SetWorkColor(1, "#E6FF47");  // group 1, position 2: counter 10
  EXPECT_EQ(palette.GetWorkLatestColor(1), palette.GetColorGroup(0).at(10));
  // A colour found in neither group puts the counter back at the first colour.
  palette.SetWorkColor(1, "#123456");
  EXPECT_EQ(palette.GetWorkLatestColor(1), kFirstColor);
}

TEST(TempWorkCenterTest, InstanceCanBeReplacedInTests) {
  // Declared before the override, so it is destroyed after it.
  TempWorkCenter fresh;
  ScopedInstanceOverride<TempWorkCenter> scoped(&fresh);
  EXPECT_EQ(TempWorkCenter::instance(), &fresh);
  EXPECT_EQ(TempWorkCenter::instance()->GetWorkNxtColor(-1), kFirstColor);
}

}  // namespace
}  // namespace cantiva
