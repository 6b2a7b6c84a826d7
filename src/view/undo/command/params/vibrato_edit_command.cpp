/*
 * Applies one of two stored vibratos to a note and redraws the roll's scene; undo and redo differ
 * only in which one they hand to Apply.
 */
#include "view/undo/command/params/vibrato_edit_command.h"

#include <QCoreApplication>
#include <QGraphicsScene>

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/piano_state_interface.h"

namespace cantiva {

VibratoEditCommand::VibratoEditCommand(std::shared_ptr<const Note> note,
                                       std::shared_ptr<Vibrato> before,
                                       std::shared_ptr<Vibrato> after, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      note_(std::move(note)),
      before_(std::move(before)),
      after_(std::move(after)) {
  setText(QCoreApplication::translate("VibratoEditCommand", "编辑颤音"));
}

void VibratoEditCommand::undo() { Apply(before_); }

void VibratoEditCommand::redo() { Apply(after_); }

void VibratoEditCommand::Apply(const std::shared_ptr<const Vibrato>& vibrato) const {
  // The note is held const, so the change has to go through the session's edits.
  SongSession::instance()->edits().SetNoteVibrato(note_, vibrato);
  const PianoStateInterface* roll = PianoStateInterface::Current();
  // The roll is looked up at each run, since the one in use may have changed since construction;
  // without a roll or a scene the song is still written.
  if (QGraphicsScene* scene = roll ? roll->scene() : nullptr) scene->update();
}

}  // namespace cantiva
