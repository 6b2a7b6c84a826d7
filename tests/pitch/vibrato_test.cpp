/*
 * Checks the vibrato tool from picking a note to writing its oscillation into the pitch curve,
 * then the law behind it. Picking a note without a vibrato creates a default one as a history
 * entry; handle drags edit it, and leaving the note commits it to the curve as a further entry.
 * The tests follow that cycle through undo, redo, overlay mode and pattern switches, where the
 * danger is a vibrato that is added twice, lost or written into the wrong pattern. Handles must be
 * painted before they can be hovered or dragged.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "pitch_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/vibrato_law.h"
#include "view/piano/roll/vibrato_layer.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "view/undo/command/params/vibrato_edit_command.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

constexpr int kP = 1920;  // the open pattern's start
// Relative to the pattern: the note covers pattern ticks 960 to 1920, which are song ticks 2880 to
// 3840.
constexpr int kNotePos = 960;
constexpr int kNoteDur = 960;
constexpr int kKey = 60;

// A 960-tick note of key 60 at pattern tick 960, the vibrato tool in hand.
class VibratoTest : public PitchTest {
 protected:
  VibratoTest() {
    UsePitchTool(MenuEditObj::CONTROL_VIBRATO);
    note_ = std::make_shared<Note>(kNotePos, kNoteDur, kKey);
    pattern_->AddNote(note_);
  }

  VibratoLayer& layer() const { return *editor()->vibrato_layer(); }
  const Vibrato& vibrato() const { return *note_->vibrato(); }
  // Picks at a pattern tick and pitch value.
  void Pick(int tick, double value) {
    Press(At(kP + tick, value));
    Release(At(kP + tick, value));
  }
  // Tick 3000 at pitch 40 is past the note's end and far below its key, so this pick leaves the
  // current note and triggers any commit that is due.
  void PickElsewhere() { Pick(3000, 40); }
  // Paints once so that the handles have their places.
  void Paint() {
    // The image can be tiny because its pixels are never read; the painting is done for the handle
    // positions it leaves behind.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    editor()->DrawPitch(&painter, QRectF(At(kP, 0).x(), 0, 2000, 2000));
  }
  // The pattern's first 2000 px.
  QRectF Front() const { return QRectF(At(kP, 0).x(), 0, 2000, 2600); }
  void Hover(VibratoHandle handle) {
    Paint();
    // No button is held, so the move counts as hovering and not as dragging.
    Move(layer().HandleRect(handle).center(), Qt::NoButton);
    ASSERT_EQ(layer().hovered_handle(), handle);
  }
  void Drag(VibratoHandle handle, const QPointF& delta) {
    Hover(handle);
    // The centre is read after hovering, which has just painted, so it matches the vibrato's
    // present shape even after an earlier drag.
    const QPointF from = layer().HandleRect(handle).center();
    Press(from);
    Move(from + delta);
    Release(from + delta);
  }
  // The order is that of the literal lists in the tests: start, end, frequency, amplitude, phase,
  // then length and level of the attack and of the release.
  QList<float> Values() const {
    const Vibrato& v = vibrato();
    return {v.start_percent(), v.end_percent(), v.freq(),        v.amp(),        v.phase(),
            v.attack_len(),    v.attack_vol(),  v.release_len(), v.release_vol()};
  }

  std::shared_ptr<Note> note_;
};

TEST_F(VibratoTest, TheDefaultCommittedAtTheNotesStartFollowsTheLaw) {
  Pick(kNotePos, kKey + 0.5);
  ASSERT_EQ(layer().current_note(), note_);
  PickElsewhere();
  EXPECT_EQ(layer().current_note(), nullptr);
  EXPECT_NEAR(Curve(kNotePos + 48), 60.5 + 0.2 * std::sin(std::numbers::pi / 4), 1e-4);
  EXPECT_NEAR(Curve(kNotePos + 48), 60.6414, 1e-4);
  // Tick 480 is at 1.25 turns, a crest. The envelope there is 0.8 + 384 * 0.2 / 816 = 0.894, and
  // half of it added to 60.5 gives 60.947.
  EXPECT_NEAR(Curve(kNotePos + 480), 60.947, 1e-3);
  EXPECT_FLOAT_EQ(Curve(kNotePos - 1), -1);
  EXPECT_FLOAT_EQ(Curve(kNotePos + kNoteDur + 1), -1);
}

TEST_F(VibratoTest, ACommitIsOneEntryHoldingTheVibratoAndTheCurve) {
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  ASSERT_EQ(HistoryTexts(), (QStringList{"编辑颤音", "提交颤音"}));
  const QUndoCommand* commit = stack().command(1);
  // Entry 0 is the creation of the default. The commit holds both changes as children, so one undo
  // takes back the vibrato edit and the curve together.
  ASSERT_EQ(commit->childCount(), 2);
  EXPECT_NE(dynamic_cast<const VibratoEditCommand*>(commit->child(0)), nullptr);
  EXPECT_NE(dynamic_cast<const CurveEditCommand*>(commit->child(1)), nullptr);
  // Unlike a pen stroke, neither the creation nor the commit asks for new parameters.
  EXPECT_EQ(RequestsOf(WorkRenderingRequestEvent::Parameter), 0);
  Undo();
  EXPECT_FLOAT_EQ(Curve(kNotePos + 480), -1);
}

TEST_F(VibratoTest, UnderATempoChangeEachTickUsesItsOwnTempo) {
  work().AddTempo(kP + kNotePos + 400, 240);
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  const auto expected = [](int i, double tempo) {
    // The whole offset is scaled by the tempo at the tick itself, and turns are not summed across
    // the change: tick 600 is at 600 / 960 * 1.25 = 0.78 turns, where summing would give about
    // 1.3.
    const double angle = (i / 960.0) * (5 * 60 / tempo) * 2 * std::numbers::pi;
    // Holds just for the middle part, between the attack's end at 96 and the release's start at
    // 960 * 0.95 = 912; both checked ticks lie inside it.
    const double env = (i - 96) * (1 - 0.8) / (912 - 96) + 0.8;
    return 0.5 * std::sin(angle) * env + 60.5;
  };
  EXPECT_NEAR(Curve(kNotePos + 300), expected(300, 120), 1e-4);
  EXPECT_NEAR(Curve(kNotePos + 600), expected(600, 240), 1e-4);
}

TEST_F(VibratoTest, APressUpTo20TicksBeforeANotePicksItAndTheDefaultStartsThere) {
  Pick(kNotePos - 21, kKey + 0.5);
  EXPECT_EQ(layer().current_note(), nullptr);
  Pick(kNotePos - 20, kKey + 0.5);
  ASSERT_EQ(layer().current_note(), note_);
  // The press lies before the note, yet the start is held at 0 and does not become -20 / 960.
  EXPECT_EQ(Values(), (QList<float>{0, 1, 5, 1, 0, 0.1f, 0.8f, 0.05f, 1.0f}));
}

TEST_F(VibratoTest, WithoutACurrentNoteTheBandIsTheKeyPlusOrMinus1Point2) {
  struct Case {
    double value;
    bool picks;
  };
  // The band is centred on the key itself, not on the row's middle at 60.5: it reaches from 58.8
  // to 61.2.
  for (const Case c : {Case{kKey + 1.15, true}, Case{kKey + 1.25, false}, Case{kKey - 1.15, true},
                       Case{kKey - 1.25, false}}) {
    Pick(kNotePos + 100, c.value);
    EXPECT_EQ(layer().current_note() == note_, c.picks) << c.value;
    // Drops the current note, since the band under test applies when there is none.
    layer().ResetState();
  }
}

TEST_F(VibratoTest, UndoingTheDefaultsCreationLeavesAnEmptyVibratoThatIsNotPainted) {
  Pick(kNotePos + 240, kKey + 0.5);
  const QList<float> created = Values();
  // The default runs from the pressed tick to the note's end: 240 / 960 = 0.25.
  EXPECT_FLOAT_EQ(created[0], 0.25f);
  Undo();
  // Start and end meet at 0.5, so the span is empty while the other fields keep their defaults.
  EXPECT_EQ(Values(), (QList<float>{0.5f, 0.5f, 5, 1, 0, 0.1f, 0.8f, 0.05f, 1.0f}));
  EXPECT_FALSE(note_->HasVibrato());
  EXPECT_FALSE(PaintsAnything(Front()));
  Redo();
  EXPECT_EQ(Values(), created);
  EXPECT_TRUE(PaintsAnything(Front()));
}

TEST_F(VibratoTest, AMovePastEitherEndOfTheNoteIsRefusedWhole) {
  Pick(kNotePos + 240, kKey + 0.5);
  // 96 ticks are a tenth of the 960-tick note, so this distance shifts both ends by 0.1.
  const double ten_percent = state_->scale_x()->TickToSceneX(96);
  Drag(kVibratoMove, QPointF(ten_percent, 0));
  // The end would reach 1.1. The move is dropped altogether: the start stays too, and the box is
  // not pushed up against the note's end.
  EXPECT_FLOAT_EQ(vibrato().start_percent(), 0.25f);
  EXPECT_FLOAT_EQ(vibrato().end_percent(), 1);
  Drag(kVibratoMove, QPointF(-ten_percent, 0));
  EXPECT_NEAR(vibrato().start_percent(), 0.15, 2e-3);
  EXPECT_NEAR(vibrato().end_percent(), 0.9, 2e-3);
  Drag(kVibratoMove, QPointF(-2 * ten_percent, 0));
  // Twenty percent further left would put the start at -0.05, so this move is refused as well.
  EXPECT_NEAR(vibrato().start_percent(), 0.15, 2e-3);
}

TEST_F(VibratoTest, TheLabelsNameTheHoveredHandle) {
  Pick(kNotePos, kKey + 0.5);
  Hover(kVibratoAmplitude);
  EXPECT_EQ(layer().GetTypeString(), "振幅：1.00");
  Hover(kVibratoAttack);
  EXPECT_EQ(layer().GetTypeString(), "起冲 (0.10, 0.80)");
  Hover(kVibratoFrequency);
  EXPECT_EQ(layer().GetTypeString(), "频率：5.00");
}

TEST_F(VibratoTest, DraggingTheAmplitudeUpDeepensTheVibratoAsOneEdit) {
  Pick(kNotePos, kKey + 0.5);
  Drag(kVibratoAmplitude, QPointF(0, -RowHeight() / 2));
  // One row of height is worth an amplitude of 1, so half a row upward adds 0.5.
  EXPECT_NEAR(vibrato().amp(), 1.5, 1e-3);
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑颤音", "编辑颤音"}));
  Undo();
  EXPECT_FLOAT_EQ(vibrato().amp(), 1);
}

TEST_F(VibratoTest, WithAFlatBoxTheFadeHandlesKeepTheirValues) {
  Pick(kNotePos, kKey + 0.5);
  // Three rows down would take the amplitude from 1 to -2; it stops at 0, which leaves the box
  // without height.
  Drag(kVibratoAmplitude, QPointF(0, 3 * RowHeight()));
  ASSERT_FLOAT_EQ(vibrato().amp(), 0);
  // With no height a vertical drag can't be turned into a level. The attack keeps both its values,
  // its length included, and no field may become infinite or NaN.
  Drag(kVibratoAttack, QPointF(40, -10));
  EXPECT_FLOAT_EQ(vibrato().attack_len(), 0.1f);
  EXPECT_FLOAT_EQ(vibrato().attack_vol(), 0.8f);
  for (const float value : Values()) EXPECT_TRUE(std::isfinite(value));
}

TEST_F(VibratoTest, LookingAtAVibratoAgainDoesNotAddItToThePitchTwice) {
  // With the overlay on, a commit adds the oscillation to the existing curve, so an extra commit
  // would show up as a deeper swing.
  state_->set_overly_vibrato(true);
  FillCurve(0, kPatternDur, 60.5f);
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  const QList<float> once = pattern_->CloneCurve(CurveType::kPitch);
  EXPECT_NE(Curve(kNotePos + 480), 60.5f);
  // Picked and left without an edit: the curve must stay as it is and no third entry may appear.
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), once);
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑颤音", "提交颤音"}));
  // A drag since the pick is committed again.
  Pick(kNotePos, kKey + 0.5);
  Drag(kVibratoAmplitude, QPointF(0, -RowHeight() / 2));
  PickElsewhere();
  EXPECT_NE(pattern_->CloneCurve(CurveType::kPitch), once);
  EXPECT_EQ(HistoryTexts().last(), "提交颤音");
}

TEST_F(VibratoTest, AVibratoBroughtBackByAnUndoIsNotAddedASecondTimeAndARedoIsCommitted) {
  state_->set_overly_vibrato(true);
  FillCurve(0, kPatternDur, 60.5f);
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  ASSERT_NEAR(Curve(kNotePos + 48), 60.6414, 1e-4);
  const QList<float> once = pattern_->CloneCurve(CurveType::kPitch);

  Pick(kNotePos, kKey + 0.5);
  Drag(kVibratoAmplitude, QPointF(0, -RowHeight() / 2));
  Undo();
  PickElsewhere();
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), once);
  // Two entries are applied, the creation and the first commit; leaving the note after the undone
  // drag pushed nothing.
  EXPECT_EQ(stack().index(), 2);

  Pick(kNotePos, kKey + 0.5);
  Drag(kVibratoAmplitude, QPointF(0, -RowHeight() / 2));
  Undo();
  // The redo restores the dragged amplitude, which the curve does not contain yet, so leaving the
  // note must commit again.
  Redo();
  PickElsewhere();
  EXPECT_NE(pattern_->CloneCurve(CurveType::kPitch), once);
  EXPECT_EQ(HistoryTexts().last(), "提交颤音");
}

TEST_F(VibratoTest, AVibratoGoesIntoItsOwnPatternWhenTheRollShowsAnotherAtTheCommit) {
  Pick(kNotePos, kKey + 0.5);
  const QList<float> other_before = second_->CloneCurve(CurveType::kPitch);
  // The note is still current in the first pattern when the roll turns to the second; the press
  // below then triggers the commit.
  state_->SwitchPattern(track_, second_);
  Press(At(second_->real_pos() + 100, 40));
  Release(At(second_->real_pos() + 100, 40));
  EXPECT_EQ(layer().current_note(), nullptr);
  EXPECT_EQ(second_->CloneCurve(CurveType::kPitch), other_before);
  EXPECT_NEAR(Curve(kNotePos + 48), 60.6414, 1e-4);
  int written = 0;
  for (float value : pattern_->CloneCurve(CurveType::kPitch)) written += value != -1;
  // The note's first and last ticks are both written, which makes 961 values; anything more would
  // mean the commit spilled past the note.
  EXPECT_EQ(written, kNoteDur + 1);
  EXPECT_EQ(HistoryTexts().last(), "提交颤音");
}

TEST_F(VibratoTest, ClearingTheRollsEditStateCommitsTheVibrato) {
  Pick(kNotePos, kKey + 0.5);
  emit state_->SnClearState();
  EXPECT_EQ(layer().current_note(), nullptr);
  EXPECT_NEAR(Curve(kNotePos + 48), 60.6414, 1e-4);
}

// With the overlay preference on the vibrato goes over the curve (flat at the note's centre),
// without it over the note's centre line into an unset curve.
class VibratoOverlayTest : public VibratoTest, public testing::WithParamInterface<bool> {};

TEST_P(VibratoOverlayTest, LeavingANoteWhoseCommitWasUndoneCommitsItsVibratoOnce) {
  const bool overlay = GetParam();
  // The centre line is 60.5 in both modes, so the same 60.6414 is expected; what differs is the
  // value that an undo must bring back.
  const float base = overlay ? kKey + 0.5f : -1;
  state_->set_overly_vibrato(overlay);
  FillCurve(0, kPatternDur, base);
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  const QList<float> once = pattern_->CloneCurve(CurveType::kPitch);
  ASSERT_NEAR(Curve(kNotePos + 48), 60.6414, 1e-4);
  Undo();
  ASSERT_FLOAT_EQ(Curve(kNotePos + 48), base);

  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), once);
  // Pushing the new commit discards the undone one from the stack, so there are still two entries.
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑颤音", "提交颤音"}));
  Pick(kNotePos, kKey + 0.5);
  PickElsewhere();
  EXPECT_EQ(pattern_->CloneCurve(CurveType::kPitch), once);
  EXPECT_EQ(stack().count(), 2);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, VibratoOverlayTest, testing::Bool());

class VibratoSwitchTest : public VibratoTest, public testing::WithParamInterface<PatternSwitch> {};

TEST_P(VibratoSwitchTest, AHandleDragStaysInThePatternItBeganOn) {
  Pick(kNotePos, kKey + 0.5);
  BeginSwitchedStroke(GetParam());
  Hover(kVibratoAmplitude);
  // Kept in a variable so that the later points don't depend on handle positions after the switch.
  const QPointF from = layer().HandleRect(kVibratoAmplitude).center();
  Press(from);
  // The drag is split into a quarter row before the switch and the full half row after it, so the
  // edit is under way when the pattern changes.
  Move(from + QPointF(0, -RowHeight() / 4));
  SwitchMidStroke();
  Move(from + QPointF(0, -RowHeight() / 2));
  Release(from + QPointF(0, -RowHeight() / 2));
  ExpectStrokeKeptInItsPattern("编辑颤音");
}

INSTANTIATE_TEST_SUITE_P(BothWays, VibratoSwitchTest,
                         testing::Values(PatternSwitch::kUndoInSecond, PatternSwitch::kBlockClick));

TEST(VibratoLawTest, WithoutAMiddlePartTheEnvelopeHoldsTheFadeInLevel) {
  // Phase 1/2 puts the oscillation at its crest at the span's start.
  const Vibrato full_fades(0, 1, 5, 1, 0.5f, 1, 0.8f, 0, 1);
  const VibratoSpan span{0, 100, 100};
  // The attack covers the whole span and starts from 0, so even at the crest the first tick lies
  // on the centre line.
  EXPECT_NEAR(VibratoLawValue(full_fades, span, 0, 120, 60), 60, 1e-9);
  const Vibrato vibrato(0, 1, 5, 1, 0.5f, 0.1f, 0.8f, 0.05f, 1);
  const VibratoSpan empty{40, 40, 100};
  // An empty span has no ramp to follow: the level is the attack's 0.8, and half the amplitude at
  // the crest gives 60.4.
  EXPECT_NEAR(VibratoLawValue(vibrato, empty, 0, 120, 60), 60 + 0.5 * 0.8, 1e-6);
  // A tempo of 0 can't be divided by, so the result is the plain centre value, although tick 10
  // would otherwise swing.
  EXPECT_NEAR(VibratoLawValue(vibrato, span, 10, 0, 60), 60, 1e-9);
}

// A tempo holds from its own tick on, so 1919 still has 90 and 1920 has 150. Ticks before the
// first entry take that entry's tempo, and a work without any gets 120.
TEST(VibratoLawTest, BeforeTheFirstTempoTheFirstTempoHolds) {
  Work work;
  work.AddTempo(960, 90);
  EXPECT_DOUBLE_EQ(TempoAt(work, 0), 90);
  work.AddTempo(1920, 150);
  EXPECT_DOUBLE_EQ(TempoAt(work, 1919), 90);
  EXPECT_DOUBLE_EQ(TempoAt(work, 1920), 150);
  EXPECT_DOUBLE_EQ(TempoAt(Work(), 500), 120);
}

}  // namespace
}  // namespace cantiva::test
