#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/pattern_track.h"

namespace cantiva {

// Adds a pattern to a track, or removes it from there (SetBeforeExist(true)); each direction
// is the other's inverse and interrupts synthesis. An added pattern takes new identities from
// the track, enters the engine and gets a selected block. The command keeps track and pattern
// alive, so an undone removal brings back the same pattern, notes and curves intact; the block
// is made in the track view in use when it runs.
class PatternChangedCmd : public CvUndoCmd {
 public:
  PatternChangedCmd(std::shared_ptr<const Track> track, std::shared_ptr<Pattern> pattern,
                    QUndoCommand* parent = nullptr);

  // True: the pattern is on the track before the change, so redo removes it.
  void SetBeforeExist(bool exists) { before_exist_ = exists; }

  void undo() override;
  void redo() override;

 private:
  void Add() const;
  void Remove() const;

  std::shared_ptr<const Track> track_;
  std::shared_ptr<Pattern> pattern_;
  bool before_exist_ = false;
};

}  // namespace cantiva
