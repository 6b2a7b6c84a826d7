#pragma once

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"

namespace cantiva {

// Moves the track at one position of the song's list to another; pauses playback and
// interrupts synthesis. The engine addresses tracks by identity and is not told; the head list
// in use when it runs is.
class TrackIndexCmd : public CvUndoCmd {
 public:
  explicit TrackIndexCmd(QUndoCommand* parent = nullptr);

  void SetBefore(int from) { from_ = from; }
  void SetAfter(int to) { to_ = to; }

  void undo() override;
  void redo() override;

 private:
  void Move(int from, int to) const;

  int from_ = 0;
  int to_ = 0;
};

}  // namespace cantiva
