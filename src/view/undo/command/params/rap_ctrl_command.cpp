/*
 * Writes a note's before or after rap control pair to the song through one shared Apply, then
 * repaints the piano roll in use.
 */
#include "view/undo/command/params/rap_ctrl_command.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/params/piano_repaint.h"

namespace cantiva {

// The pattern is read from the controller once, here, so a later run still names this pattern
// whatever the roll has open by then.
RapCtrlCommand::RapCtrlCommand(const PianoStateInterface* state, std::shared_ptr<const Note> note,
                               float before_first, float before_second, float after_first,
                               float after_second, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      pattern_(state ? state->pattern() : nullptr),
      note_(std::move(note)),
      before_first_(before_first),
      before_second_(before_second),
      after_first_(after_first),
      after_second_(after_second) {}

void RapCtrlCommand::undo() { Apply(before_first_, before_second_); }

void RapCtrlCommand::redo() { Apply(after_first_, after_second_); }

void RapCtrlCommand::Apply(float first, float second) const {
  SongSession::instance()->edits().SetNoteRapControl(pattern_, note_, first, second);
  // The note is written even without a pattern; only the repaint is skipped.
  if (!pattern_) return;
  if (const PianoStateInterface* roll = PianoStateInterface::Current()) RepaintPianoRoll(*roll);
}

}  // namespace cantiva
