#pragma once

#include "view/undo/command/cv_undo_cmd.h"

namespace cantiva {

// The song's master volume in decibels; the history shows the new value. The master fader
// follows the song's change.
class MasterVolumeChangedCommand : public CvUndoCmd {
 public:
  explicit MasterVolumeChangedCommand(QUndoCommand* parent = nullptr);

  void SetBefore(float volume) { before_ = volume; }
  void SetAfter(float volume);

  void undo() override;
  void redo() override;

 private:
  static void Apply(float volume);

  float before_ = 0;
  float after_ = 0;
};

}  // namespace cantiva
