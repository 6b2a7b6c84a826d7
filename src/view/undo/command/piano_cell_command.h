#pragma once

#include "view/undo/command/cv_undo_cmd.h"

namespace cantiva {

// A change of the song's snap-grid division (cells per whole note). It neither pauses
// playback nor interrupts synthesis, leaves the piano roll where it is and marks no pattern.
class PianoCellCommand : public CvUndoCmd {
 public:
  PianoCellCommand(int before, int after, QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  int before_;
  int after_;
};

}  // namespace cantiva
