/*
 * Writes a track's name, colour or singer through SongEdits and then tells the views. The base's
 * undo and redo both end in Apply, with the before or the after value, so Apply must not assume a
 * direction.
 */
#include "view/undo/command/track_head_cmds.h"

#include "models/module/undo_module_service.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

namespace {
SongEdits& Edits() { return SongSession::instance()->edits(); }
}  // namespace

TrackNameCmd::TrackNameCmd(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {
  setText(QStringLiteral("修改轨道名称"));
}

void TrackNameCmd::Apply(const QString& name) {
  Edits().SetTrackName(track(), name);
  RefreshHead();
}

TrackColorCmd::TrackColorCmd(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {
  setText(QStringLiteral("设置轨道颜色"));
}

void TrackColorCmd::Apply(const QString& color) {
  Edits().SetTrackColor(track(), color);
  // RefreshHead only emits the head signal, so the scene needs a repaint of its own.
  RepaintScene();
  RefreshHead();
}

TrackSingerCmd::TrackSingerCmd(std::shared_ptr<const SingTrack> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, true, true) {
  setText(QStringLiteral("修改轨道歌手"));
}

void TrackSingerCmd::Apply(const QString& singer_id) {
  Edits().SetTrackSinger(track(), singer_id);
  RefreshHead();
  // Sent once the song has been given the singer, and sent even when no track view is in use,
  // unlike the head refresh.
  emit UndoModuleService::instance()->TrackSingerChanged(track());
}

}  // namespace cantiva
