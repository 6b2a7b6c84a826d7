/*
 * Swaps the song's master volume between two stored values through the session's edits, with no
 * view touched here. Both setters must run before the command is applied, since an unset side
 * writes 0.
 */
#include "view/undo/command/master_volume_changed_command.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/history_number.h"

namespace cantiva {

MasterVolumeChangedCommand::MasterVolumeChangedCommand(QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false) {}

void MasterVolumeChangedCommand::SetAfter(float volume) {
  after_ = volume;
  setText(QStringLiteral("设置整体响度：") + HistoryNumber(volume));
}

void MasterVolumeChangedCommand::undo() {
  // The base class reverts child commands, so they are undone before the volume.
  QUndoCommand::undo();
  Apply(before_);
}

void MasterVolumeChangedCommand::redo() {
  QUndoCommand::redo();
  Apply(after_);
}

void MasterVolumeChangedCommand::Apply(float volume) {
  SongSession::instance()->edits().SetMasterVolume(volume);
}

}  // namespace cantiva
