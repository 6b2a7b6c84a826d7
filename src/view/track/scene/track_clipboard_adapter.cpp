/*
 * Forwards the track view's clipboard calls to the shared CvClipBoard and brings that board's edit
 * requests back to the track controller. It keeps no clipboard content itself, only the board
 * pointer, so the board has to outlive it.
 */
#include "view/track/scene/track_clipboard_adapter.h"

#include "view/track/scene/track_state.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

// SetFocus casts between the two enums by number. If either enum is renumbered, the build stops
// here instead of the focus going to the wrong area.
static_assert(int{TrackClipboard::kFocusNone} == int{CvClipBoard::kFocusNone} &&
              int{TrackClipboard::kFocusTrackHeads} == int{CvClipBoard::kFocusTrackHeads} &&
              int{TrackClipboard::kFocusTrackView} == int{CvClipBoard::kFocusTrackView});

TrackClipboardAdapter::TrackClipboardAdapter(CvClipBoard* board, TrackState* state)
    : board_(board) {
  // The controller is the connection's context object, so Qt drops the connection when it is
  // destroyed and the captured pointer is not used afterwards.
  QObject::connect(board_, &CvClipBoard::ExcuteOperate, state,
                   [state](CvClipBoard::FocusType focus, CvClipBoard::OperateType operate) {
                     state->ExecuteOperate(focus, operate);
                   });
}

void TrackClipboardAdapter::SetTrack(const QList<std::shared_ptr<const Track>>& tracks) {
  board_->SetTrack(tracks);
}

void TrackClipboardAdapter::SetPattern(const QList<std::shared_ptr<const Pattern>>& patterns) {
  board_->SetPattern(patterns);
}

bool TrackClipboardAdapter::PasteTrack(TrackStateInterface* state) {
  return board_->PasteTrack(state);
}

bool TrackClipboardAdapter::PastePattern(TrackStateInterface* state, bool clone) {
  return board_->PastePattern(state, clone);
}

bool TrackClipboardAdapter::SplitPattern(TrackStateInterface* state) {
  return board_->SplitPattern(state);
}

void TrackClipboardAdapter::SaveState() { board_->SaveState(); }

void TrackClipboardAdapter::RestoreState() { board_->RestoreState(); }

void TrackClipboardAdapter::SetFocus(Focus focus) {
  board_->set_focus_type(static_cast<CvClipBoard::FocusType>(focus));
}

void TrackClipboardAdapter::RegisterTrackFunc(const std::function<bool()>& has_selection) {
  board_->RegisterTrackFunc(has_selection);
}

void TrackClipboardAdapter::RegisterPatternFunc(const std::function<bool()>& has_selection) {
  board_->RegisterPatternFunc(has_selection);
}

// This one is a signal of the board, not a method: whoever is connected to it does the refreshing.
void TrackClipboardAdapter::RefreshOperateCanUse() { emit board_->RefreshOperateCanUse(); }

}  // namespace cantiva
