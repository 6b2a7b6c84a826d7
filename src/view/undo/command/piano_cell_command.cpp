/*
 * Sets the song's grid division to the value before or after the edit; both numbers are fixed at
 * construction, and no view is updated from here.
 */
#include "view/undo/command/piano_cell_command.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

PianoCellCommand::PianoCellCommand(int before, int after, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false),
      before_(before),
      after_(after) {
  setText(QStringLiteral("编辑分割"));
}

void PianoCellCommand::undo() {
  QUndoCommand::undo();
  SongSession::instance()->edits().SetPianoCells(before_);
}

void PianoCellCommand::redo() {
  QUndoCommand::redo();
  SongSession::instance()->edits().SetPianoCells(after_);
}

}  // namespace cantiva
