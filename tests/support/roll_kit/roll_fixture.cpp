/*
 * Puts a shown piano roll on the song of RollSongTest and gives tests the means to drive it. A
 * test of a stroke interrupted by a pattern switch calls BeginSwitchedStroke before the press,
 * SwitchMidStroke between two moves and ExpectStrokeKeptInItsPattern after the release. The three
 * share switched_, which holds StrokeValues snapshots of both patterns and the expected undo
 * texts.
 */
#include "roll_fixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/roll_units.h"
#include "view/undo/command/note_value_cmds.h"

namespace cantiva::test {

namespace {

const QSize kViewport(1000, 600);
constexpr int kEighthCells = 8;

}  // namespace

// The values stand in one flat list, so two snapshots are equal only when size, order and every
// float agree exactly. Each note must have a vibrato, since it is dereferenced here.
QList<float> StrokeValues(const SingPattern& pattern) {
  QList<float> values;
  for (const CurveType type : {CurveType::kPitch, CurveType::kPower, CurveType::kVolume}) {
    values.append(pattern.GetCurve(type));
  }
  for (const std::shared_ptr<const Note>& note : pattern.notes()) {
    const Vibrato& v = *note->vibrato();
    values.append({note->left_pitch(), note->right_pitch(), v.start_percent(), v.end_percent(),
                   v.freq(), v.amp(), v.phase(), v.attack_len(), v.attack_vol(), v.release_len(),
                   v.release_vol()});
  }
  return values;
}

RollTest::RollTest() {
  BuildRollSong({.cells = kEighthCells, .rap_type = roll::kRapTypeKeyPitch});
  MakeRoll();
}

// Assigning page_ deletes a former page with the state and view it holds, so pointers a test kept
// to those dangle after a second call.
void RollTest::MakeRoll() {
  page_ = std::make_unique<QWidget>();
  state_ = new PianoState(page_.get());
  view_ = new PianoWidget(state_, page_.get());
  // The column at the left and the time scale take their room from the view, so their sizes are
  // added to leave the 1000 x 600 viewport.
  const int left = view_->piano_roll()->sizeHint().width();
  view_->resize(kViewport.width() + left, kViewport.height() + view_->time_scale()->height());
  page_->resize(view_->size());
  page_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
}

RollTest::~RollTest() {
  // The items go before the stand-ins they use.
  page_.reset();
}

void RollTest::Open(const std::shared_ptr<SingTrack>& track,
                    const std::shared_ptr<SingPattern>& pattern) {
  state_->SwitchPattern(track, pattern);
}

QPoint RollTest::ViewPoint(double tick, int pitch) const {
  const double h = roll::RowHeight(*state_->scale_y());
  // Rows run downwards from kHighestPitch: with rows 20 high, a pitch two below it lies at (2 +
  // 0.5) * 20 = 50, the middle of the third row.
  const QPointF scene_point(state_->scale_x()->TickToSceneX(tick),
                            (roll::kHighestPitch - pitch + 0.5) * h);
  return view_->mapFromScene(scene_point);
}

void RollTest::UseTool(MenuEditObj::Control_Type tool) {
  tools_.SetControlType(MenuEditObj::TYPE_NOTES, tool);
  emit state_->SnPianoToolChanged();
}

void RollTest::BeginSwitchedStroke(PatternSwitch way) {
  const std::shared_ptr<const SingTrack> track = state_->track();
  const std::shared_ptr<const SingPattern> pattern = state_->pattern();
  if (way == PatternSwitch::kUndoInSecond) {
    Open(track_, second_);
    // The edit is pushed while second_ is open, so it is the newest step and the later Undo() has
    // to bring second_ back.
    auto* tone = new NoteToneCmd(state_, second_->notes().first());
    tone->SetBefore(second_->notes().first()->tone());
    tone->SetAfter(second_->notes().first()->tone() + 1);
    Push(tone);
    state_->SwitchPattern(track, pattern);
  }
  switched_ = {way, pattern, StrokeValues(*pattern), {}, StrokeValues(*second_), HistoryTexts()};
  // The switch will have undone the tone change by the time the history is compared, so its text,
  // the last one, is not expected.
  if (way == PatternSwitch::kUndoInSecond) switched_.history.removeLast();
}

void RollTest::SwitchMidStroke() {
  switched_.at_switch = StrokeValues(*switched_.pattern);
  if (switched_.way == PatternSwitch::kUndoInSecond) {
    Undo();
  } else {
    Open(track_, second_);
  }
  ASSERT_EQ(state_->pattern(), second_);
}

void RollTest::ExpectStrokeKeptInItsPattern(const QString& step) {
  // Without a change before the switch, the comparisons below would pass for a stroke that did
  // nothing.
  EXPECT_NE(switched_.at_switch, switched_.before);
  EXPECT_EQ(StrokeValues(*switched_.pattern), switched_.at_switch);
  EXPECT_EQ(StrokeValues(*second_), switched_.second_before);
  EXPECT_EQ(HistoryTexts(), switched_.history + QStringList{step});
  // As the pipeline's answer to the stroke's synthesis request leaves it.
  control_.set_can_operate(true);
  Undo();
  EXPECT_EQ(StrokeValues(*switched_.pattern), switched_.before);
  EXPECT_EQ(StrokeValues(*second_), switched_.second_before);
}

}  // namespace cantiva::test
