// The controller's answers to the clipboard, for the track heads and for the track view.
#include <QGraphicsScene>
#include <QUndoCommand>

#include "view/common/toast/cv_toast.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

void ShowRefusal(const QString& text) { CvToast::instance()->showTips(ToastMsg::TOAST_INFO, text); }

}  // namespace

// The focus value picks which side answers: the heads act on whole tracks, the view on pattern
// blocks. A focus that is neither value does nothing.
void TrackState::ExecuteOperate(int focus, int operate) {
  if (focus == TrackClipboard::kFocusTrackHeads) HandleHeadsOperate(operate);
  if (focus == TrackClipboard::kFocusTrackView) HandleViewOperate(operate);
}

void TrackState::HandleHeadsOperate(int operate) {
  const QString refused = tr("粘贴失败，超出最大轨道数量或类型不兼容");
  switch (operate) {
    case TrackClipboard::kCut:
      // Copying has to come first: DeleteSelectedTracks takes each index out of selected_tracks_,
      // so a copy made afterwards would find no track selected.
      CopySelectedTracks();
      DeleteSelectedTracks();
      break;
    case TrackClipboard::kCopy:
      CopySelectedTracks();
      break;
    case TrackClipboard::kPaste:
      if (!clipboard_->PasteTrack(this)) ShowRefusal(refused);
      break;
    case TrackClipboard::kClone:
      // A clone is a copy and a paste through the same clipboard. The SaveState and RestoreState
      // pair brackets both, and nothing between them leaves early, so the restore also runs when
      // the paste is refused.
      clipboard_->SaveState();
      CopySelectedTracks();
      if (!clipboard_->PasteTrack(this)) ShowRefusal(refused);
      clipboard_->RestoreState();
      break;
    case TrackClipboard::kDelete:
      DeleteSelectedTracks();
      break;
    case TrackClipboard::kSelectAll: {
      selected_tracks_.clear();
      const std::shared_ptr<const Work> work = SongSession::instance()->work();
      // Without an open song the loop does not run: the selection ends up empty and the signal is
      // still sent.
      for (int index = 0; work && index < work->TrackSize(); ++index) {
        selected_tracks_.append(index);
      }
      emit SnSelectedTrackIndexChanged();
      break;
    }
    case TrackClipboard::kDeSelect:
      selected_tracks_.clear();
      emit SnSelectedTrackIndexChanged();
      break;
    default:
      break;
  }
}

void TrackState::CopySelectedTracks() const {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  QList<std::shared_ptr<const Track>> tracks;
  // Walking the song rather than the selection hands the tracks over in song order. If track 2 was
  // selected before track 0, the clipboard still gets 0 and then 2.
  for (int index = 0; index < work->TrackSize(); ++index) {
    if (TrackIsSelected(index)) tracks.append(work->GetTrackByIndex(index));
  }
  clipboard_->SetTrack(tracks);
}

void TrackState::DeleteSelectedTracks() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  auto* command = new QUndoCommand(tr("删除轨道"));
  // Goes from the last index down, so that a removal does not shift the indexes still to come.
  // With tracks 1 and 3 selected, the children are 3 and then 1, and index 1 is still right once 3
  // is gone; undo runs the children backwards and puts 1 back first.
  for (int index = work->TrackSize() - 1; index >= 0; --index) {
    if (!TrackIsSelected(index)) continue;
    selected_tracks_.removeOne(index);
    // The parent command owns each removal, so all of them are undone together.
    auto* removal = new TrackChangedCmd(work->GetTrackByIndex(index), command);
    removal->SetData(true, index);
  }
  PushComposite(command);
}

void TrackState::HandleViewOperate(int operate) {
  const QString refused = tr("无法完成操作，类型不兼容或其他问题");
  switch (operate) {
    case TrackClipboard::kCut:
      CopySelectedPatterns();
      DeleteSelectedPatterns();
      break;
    case TrackClipboard::kCopy:
      CopySelectedPatterns();
      break;
    case TrackClipboard::kPaste:
      if (!clipboard_->PastePattern(this, false)) ShowRefusal(refused);
      break;
    case TrackClipboard::kClone:
      clipboard_->SaveState();
      CopySelectedPatterns();
      // Paste and clone share this call; the flag, false for a paste and true here, tells them
      // apart.
      if (!clipboard_->PastePattern(this, true)) ShowRefusal(refused);
      clipboard_->RestoreState();
      break;
    case TrackClipboard::kDelete:
      DeleteSelectedPatterns();
      break;
    case TrackClipboard::kSplit:
      if (!clipboard_->SplitPattern(this)) {
        ShowRefusal(tr("操作失败，无经过时间轴分片"));
      }
      break;
    case TrackClipboard::kSelectAll:
      if (scene_ == nullptr) break;
      for (QGraphicsItem* item : scene_->items()) {
        // Qt ignores setSelected(true) on items without the selectable flag, so those stay as they
        // are.
        if (!item->isSelected()) item->setSelected(true);
      }
      break;
    case TrackClipboard::kDeSelect:
      if (scene_ != nullptr) scene_->clearSelection();
      break;
    default:
      break;
  }
}

void TrackState::CopySelectedPatterns() const {
  QList<std::shared_ptr<const Pattern>> patterns;
  for (BasePatternItem* item : SelectedItemsInStackingOrder()) patterns.append(item->pattern());
  clipboard_->SetPattern(patterns);
}

void TrackState::DeleteSelectedPatterns() {
  auto* command = new QUndoCommand(tr("删除分片"));
  for (BasePatternItem* item : SelectedItemsInStackingOrder()) {
    auto* removal = new PatternChangedCmd(item->track(), item->pattern(), command);
    // True says that the pattern was in the song before this step, which makes the command a
    // removal. The imports pass false to the same command to add a pattern.
    removal->SetBeforeExist(true);
  }
  PushComposite(command);
}

}  // namespace cantiva
