#pragma once

#include "view/undo/command/cv_undo_cmd.h"

class QWidget;

namespace cantiva {

// The song's master volume in decibels; the master fader is repainted and the history shows
// the new value.
class MasterVolumeChangedCommand : public CvUndoCmd {
 public:
  explicit MasterVolumeChangedCommand(QWidget* fader, QUndoCommand* parent = nullptr);

  void SetBefore(float volume) { before_ = volume; }
  void SetAfter(float volume);

  void undo() override;
  void redo() override;

 private:
  void Apply(float volume) const;

  QWidget* fader_;
  float before_ = 0;
  float after_ = 0;
};

}  // namespace cantiva
