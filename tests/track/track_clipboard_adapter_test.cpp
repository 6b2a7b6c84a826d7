/*
 * Runs copy, paste and select-all through a real CvClipBoard with the real track view answering
 * it. The fixture clears the recording clipboard pointer before OpenView, so TrackState falls back
 * to the shared instance, which the override points at board_. A test calls OpenView and then
 * FocusView, because the clipboard picks its target by focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/track/item/base_pattern_item.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva::test {
namespace {

// The track view on the editor's own clipboard, as the main window builds it.
class TrackClipboardAdapterTest : public TrackViewTest {
 protected:
  TrackClipboardAdapterTest() {
    view_clipboard_ = nullptr;
    // The piano roll's predicate, which the clipboard also wants before it lets anything run.
    board_.RegisterTNoteFunc([] { return false; });
  }

  // board_ is destroyed before the base class destructor runs, so the view and its state have to
  // go here, while the clipboard they use still exists.
  ~TrackClipboardAdapterTest() override {
    widget_.reset();
    state_.reset();
  }

  void FocusView() {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(widget_.get(), &in);
  }

  CvClipBoard board_;
  ScopedInstanceOverride<CvClipBoard> scoped_board_{&board_};
};

TEST_F(TrackClipboardAdapterTest, ACopiedBlockPastesAtThePlayCursorAsOneStepThatUndoes) {
  const auto track = AddSingTrack(work());
  const auto source = AddSingPattern(*track, 0, 1920, {{0, 480, 60}});
  OpenView();
  FocusView();
  ASSERT_EQ(board_.focus_type(), CvClipBoard::kFocusTrackView);
  state_->GetPatternItemByPattern(source)->setSelected(true);
  board_.Copy();
  ASSERT_EQ(board_.clip_type(), CvClipBoard::kClipPatterns);

  // Tick 3840 is 4 seconds at 120 BPM, well past the source block, so a paste at the source's own
  // position would fail the check below.
  control_.set_cur_play_time(work().TickToSeconds(3840));
  board_.Paste();
  ASSERT_EQ(track->PatternCount(), 2);
  const auto pasted = track->GetPattern(1);
  EXPECT_EQ(pasted->real_pos(), 3840);
  EXPECT_NE(state_->GetPatternItemByPattern(pasted), nullptr);
  EXPECT_EQ(stack().count(), 1);

  Undo();
  EXPECT_EQ(track->PatternCount(), 1);
  EXPECT_EQ(state_->GetPatternItemByPattern(pasted), nullptr);
  EXPECT_EQ(state_->PatternItems().size(), 1);
}

TEST_F(TrackClipboardAdapterTest, AGoneControllerNoLongerAnswersTheClipboard) {
  const auto track = AddSingTrack(work());
  const auto source = AddSingPattern(*track, 0, 1920);
  OpenView();
  FocusView();
  state_->GetPatternItemByPattern(source)->setSelected(true);
  EXPECT_TRUE(board_.CanOtherOperate());
  widget_.reset();
  state_.reset();
  EXPECT_FALSE(board_.CanOtherOperate());
  // Focus is set back by hand, so a callback left over from the deleted controller would be
  // reached here.
  board_.set_focus_type(CvClipBoard::kFocusTrackView);
  board_.SelectAll();
  EXPECT_EQ(stack().count(), 0);
}

}  // namespace
}  // namespace cantiva::test
