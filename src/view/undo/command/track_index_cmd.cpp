/*
 * Moves a track within the song's list and then passes the same two positions to the head list.
 * Undo is the same move with the ends swapped.
 */
#include "view/undo/command/track_index_cmd.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

TrackIndexCmd::TrackIndexCmd(QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/true) {
  setText(QStringLiteral("修改歌手轨道位置"));
}

void TrackIndexCmd::undo() {
  QUndoCommand::undo();
  // Move(1, 3) is undone by Move(3, 1), so to_ must be the position where the track ends up.
  Move(to_, from_);
}

void TrackIndexCmd::redo() {
  QUndoCommand::redo();
  Move(from_, to_);
}

void TrackIndexCmd::Move(int from, int to) const {
  SongSession::instance()->edits().MoveTrack(from, to);
  if (TrackStateInterface* view = TrackStateInterface::Current()) {
    emit view->SnChangeTrackSingerIndex(from, to);
  }
}

}  // namespace cantiva
