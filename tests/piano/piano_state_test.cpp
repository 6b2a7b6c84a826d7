/*
 * Drives the piano roll's state object directly and checks what opening, closing or switching a
 * pattern keeps and what it replaces. A typical test fills pattern_, calls Open, and then reads
 * the note items, the two scale factors, the scroll position or the signals. The scroll checks
 * turn pixels back into ticks and pitches, so their tolerances come from the size of one pixel at
 * the zoom in force. The later tests cover the signals for the parameter area and the ties to the
 * clipboard focus and the shared lyric editor.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>

#include "log_capture.h"
#include "roll_fixture.h"
#include "song_builder.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {
namespace {

class PianoStateTest : public RollTest {
 protected:
  // The tick at the viewport's left edge and the pitch at its middle.
  double LeftTick() const { return view_->mapToSceneForX(0) / state_->scale_x()->PixelsPerTick(); }
  // Rows are 19 px high at factor one and the scene's top is pitch 128, with pitches falling
  // downwards. Scene y 1292 at factor one is 68 rows down, which gives 128 - 68 = 60.
  double MiddlePitch() const {
    const double h = 19 * state_->scale_y()->scale_factor();
    return 128 - view_->mapToSceneForY(viewport()->height() * 0.5) / h;
  }
};

TEST_F(PianoStateTest, SwitchingToTheOpenPatternChangesNothing) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  item->setSelected(true);
  // Moves the view off the place that Open chose, so that a second alignment would show up. The
  // value is read back on the next line because a scroll bar clamps what it is given to its range.
  view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + 50);
  const int scroll = view_->horizontalScrollBar()->value();

  Open(track_, pattern_);
  ASSERT_EQ(state_->NoteItems().size(), 1);
  // Compares pointers: the item has to be the same object, not an equal one built again.
  EXPECT_EQ(state_->NoteItems().front(), item);
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(view_->horizontalScrollBar()->value(), scroll);
}

TEST_F(PianoStateTest, TheLogNamesSwitchedPatternsByIdAndAMoveByItsShiftOnce) {
  pattern_->set_name("Verse");
  pattern_->AddNote(MakeNote({0, 480, 60}));
  // Starts listening before Open, so that the switch message is among the captured ones.
  LogCapture log;
  Open(track_, pattern_);
  const QString switched = QString("piano state switch pattern: Verse pattern id: %1 track id: %2")
                               .arg(pattern_->pattern_id().pattern_ptr_id)
                               .arg(pattern_->pattern_id().track_id.track_ptr_id);
  EXPECT_TRUE(log.QtContains(switched)) << log.qt_messages().join('\n').toStdString();
  state_->NoteItems().front()->setSelected(true);
  // A shift of 0 ticks and 2 semitones, which is why the expected message has the same range
  // 0..480 on both sides.
  state_->SelectNoteItemMove(0, 2, true);
  EXPECT_EQ(
      log.qt_messages().filter("notes moved with their curves: 0..480 to 0..480, pitch 2").size(),
      1)
      << log.qt_messages().join('\n').toStdString();
  // The prefix names the function and the thread; the texts after it hold no bare function
  // name and no address.
  EXPECT_TRUE(log.qt_messages().filter(QRegularExpression("\\]CommitMoveParams$")).isEmpty());
  EXPECT_TRUE(log.qt_messages().filter(QRegularExpression("switch pattern.*0x")).isEmpty());
}

TEST_F(PianoStateTest, SwitchingToNothingEmptiesTheScene) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  Open(nullptr, nullptr);
  EXPECT_TRUE(scene()->items().isEmpty());
  EXPECT_TRUE(state_->NoteItems().isEmpty());
  EXPECT_FALSE(state_->HasPattern());
  // With no pattern open the two conversions are not inverses: one hands the tick through
  // unchanged, the other answers 0.
  EXPECT_EQ(state_->NoteTickToScene(700), 700);
  EXPECT_EQ(state_->SceneTickToNote(700), 0);
}

TEST_F(PianoStateTest, AnUnusableViewPortOpensAtFactorOneOnTheFirstPlayedTick) {
  // The ports fail in different ways: all -1, a reversed pair 70 and 60, an equal pair 1000 and
  // 1000, and a bound of 128. With notes the view centres on their pitches, (60 + 65) / 2 cut to
  // 62; without notes it centres on 63.5, half of 127.
  const struct {
    ViewPort port;
    QList<NoteFields> notes;
    double middle;
  } cases[] = {
      {{-1, -1, -1, -1}, {{0, 480, 60}, {480, 480, 65}}, 62},
      {{0, 1000, 70, 60}, {}, 63.5},
      {{1000, 1000, 40, 60}, {}, 63.5},
      {{0, 1000, 40, 128}, {}, 63.5},
  };
  for (const auto& c : cases) {
    auto pattern = AddSingPattern(*track_, 3840, 1920, c.notes);
    // The play position counts from the pattern's start, so the left edge is expected at song tick
    // 3840 + 240 = 4080.
    pattern->set_play_pos(240);
    pattern->set_view_port(c.port.left_tick, c.port.right_tick, c.port.low_key, c.port.high_key);
    // Sets both factors away from one, so that the checks below can tell a reset from values left
    // untouched.
    state_->scale_x()->set_scale_factor(3);
    state_->scale_y()->set_scale_factor(2);
    Open(track_, pattern);
    SCOPED_TRACE(c.middle);
    EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 1.0);
    EXPECT_DOUBLE_EQ(state_->scale_y()->scale_factor(), 1.0);
    // At factor one a tick is 0.1 px wide, so the slack of 10 ticks is one pixel.
    EXPECT_NEAR(LeftTick(), 3840 + 240, 10);
    // Whole pitches land on the lower edge of their row.
    EXPECT_NEAR(MiddlePitch(), c.middle, 0.06);
  }
}

TEST_F(PianoStateTest, AUsableViewPortReturnsAfterSwitchingAwayAndBack) {
  pattern_->set_view_port(2400, 4400, 50, 70);
  Open(track_, pattern_);
  // 1000 px over 2000 ticks is 0.5 px per tick, and with 0.1 px per tick at factor one that makes
  // factor 5. Vertically, 600 px hold 31.6 rows of 19 px, and spreading 20 keys over them gives
  // about 1.58.
  EXPECT_NEAR(state_->scale_x()->scale_factor(), 1000.0 / 2000 / 0.1, 1e-9);
  EXPECT_NEAR(state_->scale_y()->scale_factor(), 600.0 / 19 / 20, 1e-9);
  EXPECT_NEAR(LeftTick(), 2400, 2);
  const double factor = state_->scale_x()->scale_factor();

  Open(track_, second_);
  EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 1.0);
  Open(track_, pattern_);
  // The way back is held to one percent, not to 1e-9 as on the first opening: a factor between
  // 4.95 and 5.05 passes.
  EXPECT_NEAR(state_->scale_x()->scale_factor(), factor, factor * 0.01);
  EXPECT_NEAR(LeftTick(), 2400, 2);
  EXPECT_NEAR(MiddlePitch(), 60, 0.5);
}

TEST_F(PianoStateTest, AnEmptyViewportKeepsTheFactorsAndTheStoredViewPort) {
  pattern_->set_view_port(2400, 4400, 50, 70);
  // Leaves room for the keyboard's width and the time ruler's height and nothing more, so the
  // viewport has no area.
  view_->resize(view_->piano_roll()->sizeHint().width(), view_->time_scale()->height());
  ASSERT_TRUE(viewport()->size().isEmpty());
  state_->scale_x()->set_scale_factor(2);
  Open(track_, pattern_);
  // A factor worked out from this viewport would be 0 px / 2000 ticks = 0, and converting pixels
  // back to ticks would then divide by zero.
  EXPECT_GT(state_->scale_x()->scale_factor(), 0);
  EXPECT_GT(state_->scale_y()->scale_factor(), 0);
  EXPECT_EQ(pattern_->view_port().left_tick, 2400);
  EXPECT_EQ(pattern_->view_port().right_tick, 4400);
}

TEST_F(PianoStateTest, NoteItemsExistOncePerNoteAndMissingOnesAreLeftAlone) {
  Open(track_, pattern_);
  const auto note = MakeNote({0, 480, 60});
  state_->AddNoteItem(note, true);
  // The second call asks for an unselected item, yet the first item stays, still selected.
  state_->AddNoteItem(note, false);
  ASSERT_EQ(state_->NoteItems().size(), 1);
  EXPECT_TRUE(state_->NoteItems().front()->isSelected());

  // Has the same fields as the first note but is an object of its own, so a lookup by position and
  // pitch instead of by identity would wrongly find an item.
  const auto stranger = MakeNote({0, 480, 60});
  state_->RemoveNoteItem(stranger);
  state_->SyncNoteGeometryToItem(stranger);
  EXPECT_EQ(state_->NoteItems().size(), 1);
  EXPECT_EQ(state_->NoteItemOf(stranger), nullptr);
}

TEST_F(PianoStateTest, ShowingTheParameterAreaAsksForOnePanelOnlyWhenThereIsNone) {
  QSignalSpy added(state_, &PianoState::SnAddNewParamsWidget);
  QSignalSpy opened(state_, &PianoState::SnOpenParamsArea);
  QSignalSpy changed(state_, &PianoState::SnParamsWidgetChanged);
  state_->ShowOrHideParamsArwa(true);
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(state_->params_widget_count(), 1);
  // The first showing reports two changes and creates the panel; the second finds a panel and adds
  // a single change, which makes three.
  EXPECT_EQ(changed.count(), 2);
  state_->ShowOrHideParamsArwa(true);
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(opened.count(), 2);
  EXPECT_EQ(changed.count(), 3);
  EXPECT_TRUE(state_->params_area_is_show());
}

TEST_F(PianoStateTest, FocusMovingToTheTrackViewLeavesEditingButKeepsTheSelection) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  item->setSelected(true);
  state_->set_sp_note(item->note());
  editor_.setIsEditMode(true);
  QSignalSpy cleared(state_, &PianoState::SnClearState);

  // Focus on the piano itself must not end the editing; cleared counts over both focus changes and
  // still ends at one.
  clipboard_.set_focus_type(CvClipBoard::kFocusPiano);
  EXPECT_TRUE(editor_.isEditMode());
  clipboard_.set_focus_type(CvClipBoard::kFocusTrackView);
  EXPECT_EQ(state_->sp_note(), nullptr);
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(cleared.count(), 1);
}

TEST_F(PianoStateTest, TheLyricEditorLetsGoOfAnItemThatASwitchDeletes) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  editor_.setIsEditMode(true);
  // The editor now points at a part of an item that the next Open deletes, so it has to drop that
  // pointer during the switch or be left with a dangling one.
  editor_.SetEditItem(state_->NoteItems().front()->edit_lyric());
  Open(track_, second_);
  EXPECT_EQ(editor_.current_item(), nullptr);
  // The line edit survives its item and moves on.
  editor_.SetEditItem(state_->NoteItems().front()->edit_lyric());
  EXPECT_EQ(editor_.line_edit()->text(), "啦");
}

}  // namespace
}  // namespace cantiva::test
