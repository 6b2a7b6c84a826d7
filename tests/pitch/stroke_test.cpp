/*
 * Checks how pen and eraser strokes turn into curve values, history entries and rendering
 * requests. Ticks in the expectations count from the pattern's start, while mouse points take song
 * ticks, hence the added kP. An untouched curve holds -1, which lets the tests see exactly where a
 * stroke began and ended. Most strokes go straight to the editor's handlers; one goes through the
 * real view.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "pitch_fixture.h"

namespace cantiva::test {
namespace {

constexpr int kP = 1920;  // the open pattern's start
constexpr double kTolerance = 1e-3;

using StrokeTest = PitchTest;

// Pattern ticks of the press and the release; from above to means a stroke drawn leftward.
struct LineCase {
  int from;
  int to;
};

TEST_F(StrokeTest, APenStrokeWritesTheStraightLineWithBothEndsInEitherDirection) {
  for (const LineCase c : {LineCase{100, 140}, LineCase{300, 260}}) {
    // Unsets the whole curve again so that the first case's line can't satisfy the second case's
    // checks.
    FillCurve(0, kPatternDur, -1);
    Stroke({At(kP + c.from, 60), At(kP + c.to, 64)});
    const int n = std::abs(c.to - c.from);
    for (int k = 0; k <= n; ++k) {
      const int tick = c.from + (c.to > c.from ? k : -k);
      // Ten ticks into either line the value is 60 + 4 * 10 / 40 = 61, at tick 110 going right and
      // at tick 290 going left.
      ASSERT_NEAR(Curve(tick), 60 + 4.0 * k / n, kTolerance) << c.from << " " << tick;
    }
    EXPECT_FLOAT_EQ(Curve(std::min(c.from, c.to) - 1), -1);
    EXPECT_FLOAT_EQ(Curve(std::max(c.from, c.to) + 1), -1);
  }
}

TEST_F(StrokeTest, AStrokeIsOneCurveEditThatAsksForParameters) {
  Stroke({At(kP + 100, 60), At(kP + 120, 61), At(kP + 140, 62)});
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  EXPECT_TRUE(pattern_->dirty());
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 1);
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Singing), 0);
  // The stroke's request leaves editing locked, so it is unlocked before stepping through the
  // history.
  AnswerRequests();
  Undo();
  EXPECT_FLOAT_EQ(Curve(120), -1);
  Redo();
  EXPECT_NEAR(Curve(120), 61, kTolerance);
}

TEST_F(StrokeTest, WhilePlayingAStrokeAsksToPlayAgain) {
  control_.TryPlay();
  ASSERT_TRUE(control_.is_playing());
  control_.set_can_operate(true);
  // Starting playback may already have asked for singing, so the stroke's request is counted from
  // here.
  const int singing = RequestsOf(WorkRenderingRequestEvent::Singing);
  Stroke({At(kP + 100, 60), At(kP + 140, 62)});
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Singing), singing + 1);
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 0);
}

TEST_F(StrokeTest, AClickWithoutMoveChangesNothingButPushesAOneValueEdit) {
  const QList<float> before = pattern_->CloneCurve(CurveType::kPitch);
  Stroke({At(kP + 100, 60)});
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), before);
  ASSERT_EQ(stack().count(), 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 1);
}

// Both points fall on tick 100, so there is no line to interpolate: the press value 60 is written,
// not 66.
TEST_F(StrokeTest, MovingStraightUpWithinOneTickWritesThePreviousValue) {
  Stroke({At(kP + 100, 60), At(kP + 100, 66)});
  EXPECT_NEAR(Curve(100), 60, kTolerance);
  EXPECT_FLOAT_EQ(Curve(101), -1);
}

// The pitch of the eraser's points has no effect: ticks 100 to 130 become -1 whether the pointer
// is at 60 or 70.
TEST_F(StrokeTest, TheEraserUnsetsEveryTickOfASegment) {
  UsePitchTool(MenuEditObj::CONTROL_ERASER);
  FillCurve(0, kPatternDur, 62);
  Stroke({At(kP + 100, 60), At(kP + 130, 70)});
  for (int tick = 100; tick <= 130; ++tick) ASSERT_FLOAT_EQ(Curve(tick), -1) << tick;
  EXPECT_FLOAT_EQ(Curve(99), 62);
  EXPECT_FLOAT_EQ(Curve(131), 62);
}

TEST_F(StrokeTest, AMoveBeforeThePatternWritesNothingAndKeepsTheLastPoint) {
  Press(At(kP + 10, 60));
  Move(At(kP - 50, 70));
  // Even tick 10, where the press was, is still unset: the press alone writes nothing.
  for (int tick = 0; tick <= 10; ++tick) ASSERT_FLOAT_EQ(Curve(tick), -1) << tick;
  // The next move continues from the press point, not from the refused one.
  Move(At(kP + 20, 60));
  Release(At(kP + 20, 60));
  // A line from the refused point (-50, 70) to (20, 60) would give about 61.4 at tick 10; a flat
  // 60 shows that it starts at the press.
  for (int tick = 10; tick <= 20; ++tick) ASSERT_NEAR(Curve(tick), 60, kTolerance) << tick;
  EXPECT_FLOAT_EQ(Curve(9), -1);
}

TEST_F(StrokeTest, GoingRightAndBackLeftThenUndoingRestoresEveryTickWritten) {
  FillCurve(0, kPatternDur, 50);
  const QList<float> before = pattern_->CloneCurve(CurveType::kPitch);
  Stroke({At(kP + 100, 60), At(kP + 300, 62), At(kP + 150, 64)});
  // Tick 250 is written twice: 61.5 on the way right, then 62 + 2 * 50 / 150 = 62.67 on the way
  // back. Undo must return to 50, not to the 61.5 of the first pass.
  EXPECT_NEAR(Curve(250), 62.0 + 2.0 * 50 / 150, kTolerance);
  AnswerRequests();
  Undo();
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), before);
  Redo();
  EXPECT_NEAR(Curve(250), 62.0 + 2.0 * 50 / 150, kTolerance);
}

TEST_F(StrokeTest, NoPressIsTakenWhileTheGeometryChangedAndEditingIsLocked) {
  pattern_->set_size_changed(true);
  control_.set_can_operate(false);
  Stroke({At(kP + 100, 60), At(kP + 140, 62)});
  EXPECT_FLOAT_EQ(Curve(120), -1);
  EXPECT_EQ(stack().count(), 0);
  // Either condition alone still lets the stroke through.
  control_.set_can_operate(true);
  // The size is still marked as changed here; allowing editing is enough for the press to be
  // taken.
  Stroke({At(kP + 100, 60), At(kP + 140, 62)});
  EXPECT_NEAR(Curve(120), 61, kTolerance);
}

TEST_F(StrokeTest, APenStrokeOnTheRealViewWritesThePitchAsOneEdit) {
  const QPoint from = ViewPoint(kP + 400, 60);
  const QPoint to = ViewPoint(kP + 1200, 64);
  QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(viewport(), (from + to) / 2);
  QTest::mouseMove(viewport(), to);
  QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
  // The expected values lie in the middle of rows 60 and 64, hence the extra 0.5. The tolerance
  // leaves room for view points being whole pixels; tick 1190 is just short of the end, at about
  // 64.45.
  EXPECT_NEAR(Curve(400), 60.5, 0.2);
  EXPECT_NEAR(Curve(800), 62.5, 0.2);
  EXPECT_NEAR(Curve(1190), 64.5, 0.2);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 1);
}

class PitchStrokeSwitchTest : public PitchTest,
                              public testing::WithParamInterface<PatternSwitch> {};

TEST_P(PitchStrokeSwitchTest, APenStrokeStaysInThePatternItBeganOn) {
  BeginSwitchedStroke(GetParam());
  Press(At(kP + 100, 60));
  Move(At(kP + 200, 62));
  // The switch falls between two moves, so the last move and the release arrive after it and must
  // not write into the other pattern.
  SwitchMidStroke();
  Move(At(kP + 300, 64));
  Release(At(kP + 300, 64));
  ExpectStrokeKeptInItsPattern("编辑曲线");
}

INSTANTIATE_TEST_SUITE_P(BothWays, PitchStrokeSwitchTest,
                         testing::Values(PatternSwitch::kUndoInSecond, PatternSwitch::kBlockClick));

}  // namespace
}  // namespace cantiva::test
