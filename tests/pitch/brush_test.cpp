/*
 * Tests the brush that fills gaps in the edited pitch with the synthesized one. A stroke covers a
 * range of ticks; unset ticks in it take the value the work reports for that tick, and ticks
 * already set keep theirs. The tests script a synthesized pitch first, then compare the curve with
 * Service at the same tick.
 */
#include <gtest/gtest.h>

#include "pitch_fixture.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr int kP = 1920;  // the open pattern's start

class BrushTest : public PitchTest {
 protected:
  BrushTest() { UsePitchTool(MenuEditObj::CONTROL_FIXED_BRUSH); }

  float Service(int index) {
    return work().GetValue(pattern_->pattern_id(), CurveType::kPitch, index);
  }
  void Brush(int from, int to) { Stroke({At(kP + from, 60), At(kP + to, 60)}); }
};

TEST_F(BrushTest, UnsetTicksOfTheRangeTakeTheSynthesizedPitch) {
  ScriptPitch(220);
  // Cleared so that the dirty flag checked below can only come from the stroke.
  pattern_->set_dirty(false);
  FillCurve(1100, 1150, 50);
  const auto requests = requests_.size();
  Brush(1000, 1200);
  EXPECT_FLOAT_EQ(Curve(1000), Service(1000));
  EXPECT_FLOAT_EQ(Curve(1199), Service(1199));
  EXPECT_FLOAT_EQ(Curve(1125), 50);
  // The range ends before the release tick.
  EXPECT_FLOAT_EQ(Curve(1200), -1);
  EXPECT_FLOAT_EQ(Curve(999), -1);
  // A refill is one curve edit: a history step, the work unsaved, the fragments sung again.
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  EXPECT_TRUE(session_.unsaved());
  EXPECT_TRUE(pattern_->dirty());
  EXPECT_GT(requests_.size(), requests);
  AnswerRequests();
  Undo();
  EXPECT_FLOAT_EQ(Curve(1000), -1);
  EXPECT_FLOAT_EQ(Curve(1125), 50);
}

TEST_F(BrushTest, DraggingLeftRefillsTheSameRange) {
  ScriptPitch(220);
  Brush(1200, 1000);
  EXPECT_FLOAT_EQ(Curve(1000), Service(1000));
  // The higher tick is left out whichever way the drag goes, even though the stroke began on it.
  EXPECT_FLOAT_EQ(Curve(1200), -1);
}

TEST_F(BrushTest, AFullySetRangeIsLeftAsItIs) {
  ScriptPitch(220);
  FillCurve(0, kPatternDur, 70);
  const QList<float> before = pattern_->CloneCurve(CurveType::kPitch);
  Brush(1000, 1200);
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), before);
  // With nothing to fill there is no edit, so no empty step enters the history.
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

TEST_F(BrushTest, ASynthesizedValueOutsideTheKeyRangeLeavesTheTickUnset) {
  // Far above the highest key.
  ScriptPitch(20000);
  // Makes sure the scripted pitch really is out of range; otherwise the test would not reach the
  // case it is about.
  ASSERT_GT(Service(1000), 127);
  Brush(1000, 1200);
  EXPECT_FLOAT_EQ(Curve(1000), -1);
  EXPECT_FLOAT_EQ(Curve(1100), -1);
}

}  // namespace
}  // namespace cantiva::test
