#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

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
  // A new track, which the command holds until it inserts it.
  template <class Kind>
  requires(std::derived_from<Kind, Track> &&
           !std::is_const_v<Kind>) explicit TrackChangedCmd(std::shared_ptr<Kind> track,
                                                            QUndoCommand* parent = nullptr)
      : TrackChangedCmd(std::shared_ptr<const Track>(track), parent) {
    held_ = std::move(track);
  }
  // A track of the song, which the command takes back from the song when it removes it.
  explicit TrackChangedCmd(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);

  // `removed`: the command removes the track at `index`; otherwise it inserts it there.
  void SetData(bool removed, int index);

  void undo() override;
  void redo() override;

 private:
  void Insert() const;
  void Remove();

  std::shared_ptr<const Track> track_;
  // The track to insert: the new one, or the one the last removal took out of the song.
  std::shared_ptr<Track> held_;
  bool removed_ = false;
  int index_ = 0;
};

}  // namespace cantiva
