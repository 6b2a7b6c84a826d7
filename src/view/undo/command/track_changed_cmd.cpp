/*
 * Adds or removes a whole track as one undo step, with removed_ choosing which of Insert and
 * Remove serves undo and which serves redo. The song gives up the mutable track on removal, and
 * held_ carries it to the next insertion. SetData must run before the command is pushed, because
 * QUndoStack calls redo during the push.
 */
#include "view/undo/command/track_changed_cmd.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

TrackChangedCmd::TrackChangedCmd(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      track_(std::move(track)) {}

void TrackChangedCmd::SetData(bool removed, int index) {
  removed_ = removed;
  index_ = index;
  setText(removed ? QStringLiteral("删除轨道") : QStringLiteral("添加轨道"));
}

void TrackChangedCmd::undo() {
  QUndoCommand::undo();
  removed_ ? Insert() : Remove();
}

void TrackChangedCmd::redo() {
  QUndoCommand::redo();
  removed_ ? Remove() : Insert();
}

void TrackChangedCmd::Insert() const {
  SongSession::instance()->edits().InsertTrack(index_, held_);
  TrackStateInterface* view = TrackStateInterface::Current();
  if (!view) return;
  emit view->AddSingerToList(index_, track_);
  view->SyncTrackToScene(track_, false);
}

void TrackChangedCmd::Remove() {
  TrackStateInterface* view = TrackStateInterface::Current();
  if (view) emit view->RemoveSingerToList(index_, track_);
  // An empty result leaves held_ as it was, so a track handed over at construction is not lost.
  if (std::shared_ptr<Track> removed = SongSession::instance()->edits().RemoveTrack(track_)) {
    held_ = std::move(removed);
  }
  if (view) view->SyncTrackToScene(track_, true);
}

}  // namespace cantiva
