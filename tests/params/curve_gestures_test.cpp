/*
 * Drives the curve canvas with simulated mouse gestures and reads the outcome from the pattern's
 * curves and the undo history. A test picks the curve with Edit and the tool with Use, strokes the
 * canvas, and checks single ticks with Value; without Edit the power curve is edited. A value of
 * -1 marks an unset tick. Tests of the fader call Paint after adding notes and before the stroke,
 * because the canvas takes in the selection while painting.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QTest>

#include "panel_fixture.h"

namespace cantiva::test {
namespace {

class CurveGestureTest : public PanelTest {
 protected:
  CurveGestureTest() {
    AddPanel();
    canvas_ = Canvas(0);
  }

  void Edit(CurveType type) { Bar(0)->SetEditParamType(type); }
  void Use(ToolType tool) { Bar(0)->OnToolButtonClicked(tool); }
  float Value(CurveType type, int tick) const { return pattern_->GetCurve(type).at(tick); }
  // Both ends are included. It writes straight into the curve, past the history, so only gestures
  // show up in HistoryTexts.
  void Fill(CurveType type, int from, int to, float value) {
    for (int tick = from; tick <= to; ++tick) pattern_->GetCurve(type)[tick] = value;
  }
  std::shared_ptr<Note> AddNote(int pos, int dur, bool selected) {
    auto note = std::make_shared<Note>(pos, dur, 60);
    note->set_select(selected);
    pattern_->AddNote(note);
    return note;
  }
  // Paints once, as the window system would, so that the canvas sees the selection.
  void Paint() { canvas_->grab(); }
  // The fraction counts from the bottom: 0.5 is the middle and 0.25 lies below it.
  QPoint At(int tick, double fraction) const { return CanvasPoint(canvas_, tick, fraction); }
  int H() const { return canvas_->height(); }

  RightWidget* canvas_;
};

TEST_F(CurveGestureTest, ThePatternLiesInsideTheCanvas) {
  // The tests below rely on this: they use literal rows, where 50 is the middle only at a height
  // of 100.
  EXPECT_GE(Column(0), 0);
  EXPECT_LT(Column(kPatternDur), canvas_->width());
  EXPECT_EQ(H(), 100);
}

// A row of the canvas and the volume a level stroke along it must leave.
struct PenCase {
  int y;
  float expected;
};

TEST_F(CurveGestureTest, PenOverVolumeWritesTopTwoBottomZeroAndNothingAbove) {
  Edit(CurveType::kVolume);
  Use(kToolPen);
  // Row 0 gives the full 2.0 and row 100 gives 0. Row -10 is above the canvas, so the -1 filled in
  // before must survive.
  for (const PenCase c : {PenCase{0, 2.0f}, PenCase{100, 0.0f}, PenCase{-10, -1.0f}}) {
    // Refilled for each case, or values from the stroke before would hide that nothing was
    // written.
    Fill(CurveType::kVolume, 0, kPatternDur, -1);
    const int x0 = Column(480);
    const int x1 = Column(960);
    Stroke(canvas_, {{x0, c.y}, {x1, c.y}});
    // The bounds go from tick to column and back, since a column's tick need not be exactly the
    // tick asked for.
    for (int tick = TickAt(x0); tick <= TickAt(x1); ++tick) {
      ASSERT_FLOAT_EQ(Value(CurveType::kVolume, tick), c.expected) << c.y << " " << tick;
    }
  }
}

TEST_F(CurveGestureTest, AStrokeIsOneHistoryStepOfTheEditCurve) {
  Use(kToolPen);
  Stroke(canvas_, {At(480, 0.5), At(720, 0.5), At(960, 0.5)});
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  const int tick = TickAt(Column(720));
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, tick), 0.5f);
  // The stroke must touch only the curve under edit.
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, tick), -1.0f);
  Undo();
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, tick), -1.0f);
  Redo();
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, tick), 0.5f);
}

TEST_F(CurveGestureTest, AClickWithoutMovementWritesNothingButIsOneStep) {
  Use(kToolPen);
  const QList<float> before = pattern_->CloneCurve(CurveType::kPower);
  QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, At(480, 0.5));
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPower), before);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
}

TEST_F(CurveGestureTest, StraightUpWithinOneTickWritesThePreviousPointsValue) {
  Use(kToolPen);
  const int x = Column(480);
  // Both points fall on one tick. The value kept is that of row 50, which is 0.5, not the 1.0 of
  // row 0.
  Stroke(canvas_, {{x, 50}, {x, 0}});
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, TickAt(x)), 0.5f);
}

TEST_F(CurveGestureTest, TheEraserClearsTheWholeRunBetweenTwoFastPositions) {
  Fill(CurveType::kVolume, 0, kPatternDur, 1.5f);
  Edit(CurveType::kVolume);
  Use(kToolErase);
  const int x0 = Column(480);
  const int x1 = Column(1440);
  // Only two positions are reported, so the ticks between them must be filled in by the tool.
  Stroke(canvas_, {{x0, 50}, {x1, 50}});
  for (int tick = TickAt(x0); tick <= TickAt(x1); ++tick) {
    ASSERT_FLOAT_EQ(Value(CurveType::kVolume, tick), -1.0f) << tick;
  }
  // The run includes its last tick and stops there.
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, TickAt(x1) + 1), 1.5f);
  Undo();
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, TickAt(x0)), 1.5f);
}

// The command covers every tick written, not only those between the start and the end.
TEST_F(CurveGestureTest, AStrokeThatWentBackOverItsStartIsFullyUndone) {
  Use(kToolPen);
  // The stroke starts at 960, turns at 1440 and ends at 480.
  Stroke(canvas_, {At(960, 0.5), At(1440, 0.5), At(480, 0.5)});
  // A tick near 1200 lies outside the span from start to end, 480 to 960. A command that recorded
  // only that span would leave 0.5 here after the undo.
  const int far = TickAt(Column(1200));
  ASSERT_FLOAT_EQ(Value(CurveType::kPower, far), 0.5f);
  Undo();
  for (int tick = 0; tick <= kPatternDur; ++tick) {
    ASSERT_FLOAT_EQ(Value(CurveType::kPower, tick), -1.0f) << tick;
  }
}

TEST_F(CurveGestureTest, TheFaderLeavesTheRestBetweenTwoSelectedNotes) {
  AddNote(0, 480, true);
  AddNote(960, 480, true);
  Fill(CurveType::kVolume, 0, 1440, 1.0f);
  // The rest gets a value of its own, so a change to it would show.
  Fill(CurveType::kVolume, 481, 959, 1.5f);
  Edit(CurveType::kVolume);
  Use(kToolFader);
  Paint();
  ASSERT_TRUE(canvas_->selection_present());
  // Down a quarter of the height takes 0.25 off, from 1.0 to 0.75. The press is on the first note,
  // yet the second moves as well because both are selected.
  Stroke(canvas_, {At(240, 0.5), At(240, 0.25)});

  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 240), 0.75f);
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 1200), 0.75f);
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 700), 1.5f);
  EXPECT_EQ(HistoryTexts(), QStringList{"编辑曲线"});
  Undo();
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 240), 1.0f);
}

TEST_F(CurveGestureTest, AValueDrivenPastZeroReturnsOnlyWhenThePointerComesBack) {
  AddNote(0, 480, true);
  Fill(CurveType::kPower, 0, 480, 0.2f);
  Use(kToolFader);
  Paint();
  // One row is worth 0.01, counted from the value at the press. Row 20 to 70 gives 0.2 - 0.5, held
  // at 0; row 50 gives 0.2 - 0.3, still 0; row 30 gives 0.2 - 0.1 = 0.1. Adding each move to the
  // held value would already give 0.2 at row 50.
  QTest::mousePress(canvas_, Qt::LeftButton, Qt::NoModifier, {Column(240), 20});
  QTest::mouseMove(canvas_, {Column(240), 70});
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, 240), 0.0f);
  QTest::mouseMove(canvas_, {Column(240), 50});
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, 240), 0.0f);
  QTest::mouseMove(canvas_, {Column(240), 30});
  EXPECT_NEAR(Value(CurveType::kPower, 240), 0.1f, 1e-6);
  QTest::mouseRelease(canvas_, Qt::LeftButton, Qt::NoModifier, {Column(240), 30});
}

TEST_F(CurveGestureTest, WithoutASelectionTheNoteUnderThePressIsUsedAndNoNoteMovesNothing) {
  AddNote(0, 480, false);
  AddNote(960, 480, false);
  Fill(CurveType::kVolume, 0, kPatternDur, 1.0f);
  Edit(CurveType::kVolume);
  Use(kToolFader);
  Paint();
  ASSERT_FALSE(canvas_->selection_present());
  // The press lies in the second note, so the first keeps its 1.0.
  Stroke(canvas_, {At(1200, 0.5), At(1200, 0.25)});
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 1200), 0.75f);
  EXPECT_FLOAT_EQ(Value(CurveType::kVolume, 240), 1.0f);

  const QList<float> before = pattern_->CloneCurve(CurveType::kVolume);
  // Tick 2400 is behind both notes, which end at 480 and 1440.
  Stroke(canvas_, {At(2400, 0.5), At(2400, 0.25)});
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kVolume), before);
}

// Power the user never set and the service never sang has nothing to move from.
TEST_F(CurveGestureTest, TheFaderLeavesUnsetPowerWithoutServiceValuesUnset) {
  AddNote(0, 480, true);
  Use(kToolFader);
  Paint();
  // Taken as a number, the -1 would be shifted and held at 0, turning unset ticks into silence.
  Stroke(canvas_, {At(240, 0.5), At(240, 0.49)});
  for (int tick = 0; tick <= 480; ++tick) {
    ASSERT_FLOAT_EQ(Value(CurveType::kPower, tick), -1.0f) << tick;
  }
}

TEST_F(CurveGestureTest, ChoosingTheFaderInTheToolStripChecksTheToolBarsFader) {
  Use(kToolPen);
  const QPoint press = At(480, 0.5);
  QTest::mousePress(canvas_, Qt::RightButton, Qt::NoModifier, press);
  ASSERT_TRUE(tools_.isVisible());
  // The fader is the third entry of the strip; a change of the strip's order has to be followed
  // here.
  QWidget* fader = tools_.layout()->itemAt(2)->widget();
  // The canvas got the press and so receives the moves until the release, even over the strip. The
  // button's centre is therefore expressed in canvas coordinates.
  const QPoint over = canvas_->mapFromGlobal(fader->mapToGlobal(fader->rect().center()));
  QTest::mouseMove(canvas_, over);
  QTest::mouseRelease(canvas_, Qt::RightButton, Qt::NoModifier, over);

  EXPECT_FALSE(tools_.isVisible());
  EXPECT_TRUE(Bar(0)->form().fader_btn_->isChecked());
  EXPECT_FALSE(Bar(0)->form().pen_btn_->isChecked());
  EXPECT_EQ(canvas_->tool_type(), kToolFader);
  // Choosing a tool is not an undoable step.
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

TEST_F(CurveGestureTest, NoEditWhileThePatternIsResizedAndEditingIsNotAllowed) {
  Use(kToolPen);
  // Both conditions are set together; the test says nothing about either one alone.
  pattern_->set_size_changed(true);
  control_.set_can_operate(false);
  Stroke(canvas_, {At(480, 0.5), At(960, 0.5)});
  EXPECT_FLOAT_EQ(Value(CurveType::kPower, 720), -1.0f);
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

}  // namespace
}  // namespace cantiva::test
