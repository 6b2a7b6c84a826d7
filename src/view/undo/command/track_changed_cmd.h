#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/track/track.h"

namespace cantiva {

// Inserts a whole track at a position, or removes it (SetData(true, index)); each direction is
// the other's inverse. An inserted track enters the song, the head list, the engine (with all
// its patterns, solo and mute re-applied to every track) and the track view. The command keeps
// the track alive, so an undone removal brings back the same track with all it holds; the head
// list and the track view told are the ones in use when it runs.
class TrackChangedCmd : public CvUndoCmd {
 public:
  explicit TrackChangedCmd(std::shared_ptr<Track> track, QUndoCommand* parent = nullptr);

  // `removed`: the command removes the track at `index`; otherwise it inserts it there.
  void SetData(bool removed, int index);

  void undo() override;
  void redo() override;

 private:
  void Insert() const;
  void Remove() const;

  std::shared_ptr<Track> track_;
  bool removed_ = false;
  int index_ = 0;
};

}  // namespace cantiva
