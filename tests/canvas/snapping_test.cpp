/*
 * Checks how a tick, or an x in the viewport, is pulled back to the grid that the view shows. The
 * functions get the view's scale_x() and find the grid through it, while the song's own settings
 * are changed in work(). ScopedControlModifier sets the Control key for the rest of a scope, so
 * the results do not hang on a real keyboard.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "view/canvas/canvas_snapping.h"
#include "view/canvas/control_modifier.h"
#include "view/canvas/grid_lines.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

using SnappingTest = CanvasTest;

// Cells are 240 ticks and beats 480. Rounding goes down and not to the nearest line: 479 is one
// tick short of a line and still becomes 240.
TEST_F(SnappingTest, SnapsToTheCellOrBeatAtOrBeforeTheTick) {
  const auto cells = MakeView(false);
  const auto beats = MakeView(true);
  const ScopedControlModifier released(false);
  const struct {
    bool beat_grid;
    int tick, snapped;
  } cases[] = {{false, 250, 240}, {false, 479, 240}, {false, 480, 480},
               {false, 0, 0},     {true, 1000, 960}, {true, 1919, 1440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    ScaledXAxis* axis = (c.beat_grid ? beats : cells)->scale_x();
    EXPECT_EQ(AdsorbTick(axis, c.tick, false), c.snapped);
  }
}

// Snapping needs the song's setting on and Control up; force overrides both.
TEST_F(SnappingTest, ControlOrSnappingOffLeavesTheTickUnlessForced) {
  const auto view = MakeView(false);
  const struct {
    bool control, adsorb, force;
    int snapped;
  } cases[] = {{true, true, false, 250}, {false, false, false, 250}, {true, false, false, 250},
               {true, true, true, 240},  {false, false, true, 240},  {false, true, false, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.control << c.adsorb << c.force);
    const ScopedControlModifier control(c.control);
    work().set_is_adsorb(c.adsorb);
    EXPECT_EQ(AdsorbTick(view->scale_x(), 250, c.force), c.snapped);
  }
}

TEST_F(SnappingTest, TheCellGridRestartsAtEveryBarLine) {
  // 5/4 with quarter-note triplet cells: bars of 2400 ticks, cells of 320, a short last cell.
  work().ClearBeat();
  work().AddBeat(0, 5, 4);
  work().set_piano_cells(4);
  work().set_triplets(true);
  const auto view = MakeView(false);
  const ScopedControlModifier released(false);
  const struct {
    int tick, snapped;
  } cases[] = {{2300, 2240}, {2450, 2400}, {2719, 2400}, {2720, 2720}};
  // The second bar starts at 2400, which is no multiple of 320. 2719 therefore snaps to 2400,
  // where cells counted from tick 0 would give 2560; the next cell starts at 2400 + 320 = 2720.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(AdsorbTick(view->scale_x(), c.tick, false), c.snapped);
  }
}

TEST_F(SnappingTest, ADivisionFinerThanATickSnapsToEveryTick) {
  // A song file may ask for more cells than a beat has ticks; the cell counts as one tick.
  work().set_piano_cells(100000);
  work().set_triplets(true);
  const auto view = MakeView(false);
  const ScopedControlModifier released(false);
  EXPECT_EQ(AdsorbTick(view->scale_x(), 1234, false), 1234);
  // The grid lines come from the same settings and must not vanish with so small a cell.
  EXPECT_FALSE(canvas::GridLines(work(), false, 0.1, 0, 1000).empty());
}

TEST_F(SnappingTest, AViewportXSnapsTheTickUnderIt) {
  const auto view = MakeView(false);
  view->hor_bar()->setValue(1000);
  const ScopedControlModifier released(false);
  // Scene x 1025 is tick 10250; the cell before it starts at 10080.
  EXPECT_EQ(ViewXToSnappedTick(view->scale_x(), 25), 10080);
  const ScopedControlModifier held(true);
  // The inner guard takes over from the outer one. Unsnapped, scene x 1025.75 is 10257.5 ticks,
  // and the fraction is cut off.
  EXPECT_EQ(ViewXToSnappedTick(view->scale_x(), 25.75), 10257);
}

}  // namespace
}  // namespace cantiva::test
