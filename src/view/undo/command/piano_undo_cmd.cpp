/*
 * Runs a note command in one fixed order in both directions: child commands, then the roll and the
 * selected pattern, then the derived class's Apply.
 */
#include "view/undo/command/piano_undo_cmd.h"

#include <QGraphicsScene>

#include "models/module/track_module_service.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

PianoUndoCmd::PianoUndoCmd(const PianoStateInterface& state, std::shared_ptr<const Note> note,
                           QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      track_(state.track()),
      pattern_(state.pattern()),
      note_(std::move(note)) {}

void PianoUndoCmd::undo() {
  QUndoCommand::undo();
  Run(false);
}

void PianoUndoCmd::redo() {
  QUndoCommand::redo();
  Run(true);
}

void PianoUndoCmd::Run(bool forward) {
  // The switch comes before Apply so that the note items Apply touches belong to this pattern, not
  // to whichever was open.
  if (PianoStateInterface* roll = state()) roll->SwitchPattern(track_, pattern_);
  // Sent even when there is no roll.
  emit TrackModuleService::instance()->SnSwitchPatternSelectedByPianoUndoCmd(pattern_);
  Apply(SongSession::instance()->edits(), forward);
}

void PianoUndoCmd::RepaintScene() const {
  PianoStateInterface* roll = state();
  if (QGraphicsScene* scene = roll ? roll->scene() : nullptr) scene->update();
}

}  // namespace cantiva
