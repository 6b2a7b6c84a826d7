/*
 * Runs each kind of panel stroke while the roll changes to another pattern between two mouse
 * moves, and checks that the stroke stays in the pattern it began on. A test case first prepares
 * the data that its tool needs, then adds the panel, presses, moves, switches, moves again and
 * releases. The last move and the release therefore arrive while the second pattern is open. The
 * stroke kinds are combined with both ways of switching, which gives eight cases.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <tuple>

#include "panel_fixture.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

enum class PanelStroke { kPen, kEraser, kFader, kRapTrend };

// A stroke of the parameter panel with the roll opening the second pattern between its two
// moves.
class PanelStrokeSwitchTest
    : public PanelTest,
      public testing::WithParamInterface<std::tuple<PanelStroke, PatternSwitch>> {
 protected:
  // The canvas point over a tick of the open pattern at a height fraction.
  QPoint At(int tick, double fraction) const {
    // Reads the position of whichever pattern is open at the time of the call, so the rap pattern
    // needs no separate helper.
    const double scene_x = state_->scale_x()->TickToSceneX(state_->pattern()->real_pos() + tick);
    const int height = Canvas(0)->height();
    return {view_->mapFromScene(QPointF(scene_x, 0)).x(),
            static_cast<int>(std::lround((1 - fraction) * height))};
  }
  void FillPower(const std::shared_ptr<SingPattern>& pattern, float value) {
    // Writes through references into the pattern's own curve, so this preparation leaves no undo
    // step.
    for (float& v : pattern->GetCurve(CurveType::kPower)) v = value;
  }
};

TEST_P(PanelStrokeSwitchTest, TheStrokeStaysInThePatternItBeganOn) {
  const auto [stroke, way] = GetParam();
  ToolType tool = kToolPen;
  switch (stroke) {
    case PanelStroke::kPen:
      break;
    case PanelStroke::kEraser:
      // Gives the eraser set values to remove along its path.
      FillPower(pattern_, 0.4f);
      tool = kToolErase;
      break;
    case PanelStroke::kFader:
      // The fader strokes stay on tick 960, which lies inside this note from 480 to 1440.
      pattern_->AddNote(std::make_shared<Note>(480, 960, 60));
      FillPower(pattern_, 0.5f);
      tool = kToolFader;
      break;
    case PanelStroke::kRapTrend: {
      auto note = std::make_shared<Note>(480, 960, 60);
      note->set_rap_pitch(60);
      note->set_rap_ctrl_info({58, 62});
      // A set user pair is what the drag's undo writes back.
      note->set_left_pitch(59);
      note->set_right_pitch(61);
      rap_pattern_->AddNote(note);
      Open(rap_track_, rap_pattern_);
      break;
    }
  }
  // The rap pattern, when needed, is already open here, and the panel added next takes its kind
  // from the open pattern.
  BeginSwitchedStroke(way);
  RightWidget* canvas = AddPanel()->right_widget();
  // The rap trend stroke keeps the tool its new panel starts with.
  if (stroke != PanelStroke::kRapTrend) Bar(0)->OnToolButtonClicked(tool);
  ASSERT_EQ(canvas->rap_edit(), stroke == PanelStroke::kRapTrend);
  // The pen and the eraser sweep across ticks; the fader and the rap trend are dragged straight up
  // over one tick.
  const bool sweep = stroke == PanelStroke::kPen || stroke == PanelStroke::kEraser;
  // The points are computed before the switch. Calling At afterwards would map the ticks through
  // the second pattern's position and aim the last move somewhere else.
  const QList<QPoint> points = sweep ? QList<QPoint>{At(480, 0.5), At(720, 0.7), At(960, 0.9)}
                                     : QList<QPoint>{At(960, 0.5), At(960, 0.6), At(960, 0.8)};

  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, points[0]);
  QTest::mouseMove(canvas, points[1]);
  SwitchMidStroke();
  QTest::mouseMove(canvas, points[2]);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, points[2]);

  ExpectStrokeKeptInItsPattern(stroke == PanelStroke::kRapTrend ? QString() : "编辑曲线");
}

INSTANTIATE_TEST_SUITE_P(
    AllStrokes, PanelStrokeSwitchTest,
    testing::Combine(testing::Values(PanelStroke::kPen, PanelStroke::kEraser, PanelStroke::kFader,
                                     PanelStroke::kRapTrend),
                     testing::Values(PatternSwitch::kUndoInSecond, PatternSwitch::kBlockClick)));

}  // namespace
}  // namespace cantiva::test
