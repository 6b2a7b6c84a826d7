#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/piano_state_interface.h"
#include "works/bean/note/note.h"

namespace cantiva {

// An edit of a note's user rap control pair (-1 unset). Made with a controller, the pattern
// open in the piano roll then must be sung again and the roll in use is repainted; without one
// only the note changes.
class RapCtrlCommand : public CvUndoCmd {
 public:
  RapCtrlCommand(const PianoStateInterface* state, std::shared_ptr<const Note> note,
                 float before_first, float before_second, float after_first, float after_second,
                 QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Apply(float first, float second) const;

  // Null when made without a controller.
  std::shared_ptr<const SingPattern> pattern_;
  std::shared_ptr<const Note> note_;
  float before_first_;
  float before_second_;
  float after_first_;
  float after_second_;
};

}  // namespace cantiva
