#pragma once

#include <memory>
#include <utility>

#include "view/undo/command/track_view_value_cmd.h"
#include "works/bean/track/track.h"

namespace cantiva {

// Base of the commands that change values of one track head. The command keeps its track alive
// while it is on the stack and names it to SongEdits, which writes the song's own track.
template <typename Value, typename TrackKind = Track>
class TrackValueCmd : public TrackViewValueCmd<Value> {
 protected:
  TrackValueCmd(std::shared_ptr<const TrackKind> track, QUndoCommand* parent,
                bool need_shut_down_ai, bool need_shut_down_play)
      : TrackViewValueCmd<Value>(parent, need_shut_down_ai, need_shut_down_play),
        track_(std::move(track)) {}

  const std::shared_ptr<const TrackKind>& track() const { return track_; }
  // The track's head refreshes.
  void RefreshHead() const {
    if (TrackStateInterface* view = this->state()) emit view->SnTrackParamsUpdate(track_);
  }

 private:
  std::shared_ptr<const TrackKind> track_;
};

}  // namespace cantiva
