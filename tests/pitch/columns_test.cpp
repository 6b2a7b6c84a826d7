/*
 * Tests the pass that turns pitch curves into one height per pixel column before they are drawn.
 * ComputeColumns takes a scene rectangle, fills the lists of edited and synthesized columns and
 * returns the span it covered, which is empty when there is nothing to draw. A column without a
 * pitch holds NaN. The tests either read these lists or check whether painting leaves a mark.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pitch_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr int kP = 1920;  // the open pattern's start
constexpr int kSpanWidth = 40;

// The column pass over a 40-column rectangle inside the pattern.
class ColumnsTest : public PitchTest {
 protected:
  // Rounded to a whole pixel, so that column numbers counted from here match those of the computed
  // pass.
  ColumnsTest() { left_ = static_cast<int>(std::round(state_->scale_x()->TickToSceneX(kP + 400))); }

  QRectF Rect(int width = kSpanWidth) const { return QRectF(left_, 0, width, 2600); }
  // The tick a column samples, counted from the start of the pattern.
  int TickOf(int column) const {
    return static_cast<int>(state_->scale_x()->SceneXToTick(left_ + column)) - kP;
  }
  // The height before smoothing. Heights grow downwards from key 128 at 0, so key 60 lies 68 rows
  // down.
  float RawY(int column) const { return (128 - Curve(TickOf(column))) * RowHeight(); }

  // A pitch that rises and falls within a few columns, so that smoothing shows.
  void Wave() {
    for (int i = 0; i <= kPatternDur; ++i) {
      pattern_->GetCurve(CurveType::kPitch)[i] = 60 + 5 * std::sin(i * 0.05f);
    }
  }

  int left_;
};

TEST_F(ColumnsTest, AValueOfExactlyZeroIsUnset) {
  FillCurve(0, kPatternDur, 0);
  ASSERT_EQ(editor()->ComputeColumns(Rect()).width(), kSpanWidth);
  // NaN is unequal even to itself, so an unset column has to be found with isnan rather than by
  // comparison.
  for (const float entry : editor()->edited_columns()) ASSERT_TRUE(std::isnan(entry));
  FillCurve(0, kPatternDur, 0.01f);
  editor()->ComputeColumns(Rect());
  for (const float entry : editor()->edited_columns()) ASSERT_FALSE(std::isnan(entry));
}

TEST_F(ColumnsTest, TheFirstAndLastThreeColumnsAreNotSmoothed) {
  Wave();
  editor()->ComputeColumns(Rect());
  const QList<float>& edited = editor()->edited_columns();
  // Smoothing takes a column with three neighbours on either side. Of the 40 columns, 0 to 2 and
  // 37 to 39 lack a full window and keep their raw height; 3 to 36 are averaged.
  for (const int column : {0, 1, 2, kSpanWidth - 3, kSpanWidth - 2, kSpanWidth - 1}) {
    EXPECT_FLOAT_EQ(edited[column], RawY(column)) << column;
  }
  for (const int column : {3, 20, kSpanWidth - 4}) {
    float mean = 0;
    for (int k = column - 3; k <= column + 3; ++k) mean += RawY(k) / 7;
    EXPECT_NEAR(edited[column], mean, 1e-3) << column;
    // Confirms that the wave bends enough here for the mean to differ from the raw height; on a
    // flat pitch the check above would prove nothing.
    EXPECT_NE(edited[column], RawY(column)) << column;
  }
}

TEST_F(ColumnsTest, SmoothingCountsOnlyTheSetNeighbours) {
  Wave();
  // Unset every column after the 20th: column 20 averages columns 17 to 20 only.
  FillCurve(TickOf(21), kPatternDur, -1);
  editor()->ComputeColumns(Rect());
  float mean = 0;
  // The window of column 20 runs from 17 to 23, but 21 to 23 are unset, so the sum is divided by
  // four and not by seven. Column 21 stays unset although it has set neighbours.
  for (int k = 17; k <= 20; ++k) mean += RawY(k) / 4;
  EXPECT_NEAR(editor()->edited_columns()[20], mean, 1e-3);
  EXPECT_TRUE(std::isnan(editor()->edited_columns()[21]));
}

TEST_F(ColumnsTest, ALoneSetColumnDrawsNoSegmentButTwoDo) {
  // Both bounds are included, so equal bounds set exactly one tick, the one column 10 samples.
  FillCurve(TickOf(10), TickOf(10), 60);
  EXPECT_FALSE(PaintsAnything(Rect()));
  FillCurve(TickOf(11), TickOf(11), 60);
  EXPECT_TRUE(PaintsAnything(Rect()));
}

TEST_F(ColumnsTest, ARectangleNarrowerThanSevenPixelsDrawsNothing) {
  FillCurve(0, kPatternDur, 60);
  // Seven is the width of the smoothing window; at six pixels the span is already empty.
  EXPECT_TRUE(editor()->ComputeColumns(Rect(6)).empty());
  EXPECT_FALSE(PaintsAnything(Rect(6)));
  EXPECT_EQ(editor()->ComputeColumns(Rect(7)).width(), 7);
  EXPECT_TRUE(PaintsAnything(Rect(7)));
}

TEST_F(ColumnsTest, OnlyThePatternsAudibleWindowIsDrawn) {
  FillCurve(0, kPatternDur, 60);
  // The rectangle starts at tick 400 of the pattern and ends before tick 3000, so it lies wholly
  // ahead of the new play position.
  pattern_->set_play_pos(3000);
  EXPECT_TRUE(editor()->ComputeColumns(Rect()).empty());
  pattern_->set_play_pos(0);
  const double before_pattern = state_->scale_x()->TickToSceneX(kP) - 100;
  // This rectangle runs from 150 to 90 pixels left of the pattern's start.
  EXPECT_TRUE(editor()->ComputeColumns(QRectF(before_pattern - 50, 0, 60, 10)).empty());
}

TEST_F(ColumnsTest, TheSynthesizedLineFollowsTheService) {
  ScriptPitch(220);
  const float service = work().GetValue(pattern_->pattern_id(), CurveType::kPitch, 1000);
  ASSERT_GT(service, 0);
  const int left = static_cast<int>(std::round(state_->scale_x()->TickToSceneX(kP + 1000)));
  const pitch_line::ColumnSpan span = editor()->ComputeColumns(QRectF(left, 0, 20, 10));
  ASSERT_EQ(span.width(), 20);
  // Column 10 lies a little after tick 1000, where the service value was read, so the scripted
  // pitch has to be level over these ticks.
  EXPECT_FLOAT_EQ(editor()->synthesized_columns()[10], (128 - service) * RowHeight());
  for (const float entry : editor()->edited_columns()) ASSERT_TRUE(std::isnan(entry));
  // Before the service's pitch starts the line is unset.
  const int start = static_cast<int>(std::round(state_->scale_x()->TickToSceneX(kP)));
  // Makes sure that the whole rectangle lies before the first tick with a scripted pitch.
  ASSERT_LT(state_->scale_x()->SceneXToTick(start + 20), kP + kScriptedFirst);
  editor()->ComputeColumns(QRectF(start, 0, 20, 10));
  for (const float entry : editor()->synthesized_columns()) ASSERT_TRUE(std::isnan(entry));
}

TEST_F(ColumnsTest, NothingIsDrawnOutsidePitchModeOrWhileTheGeometryIsStale) {
  FillCurve(0, kPatternDur, 60);
  state_->set_draw_pitch(false);
  EXPECT_TRUE(editor()->ComputeColumns(Rect()).empty());
  // Pitch mode is switched on again first, so that the empty result below is due to the changed
  // size and the blocked control, not to the mode.
  state_->set_draw_pitch(true);
  pattern_->set_size_changed(true);
  control_.set_can_operate(false);
  EXPECT_TRUE(editor()->ComputeColumns(Rect()).empty());
}

}  // namespace
}  // namespace cantiva::test
