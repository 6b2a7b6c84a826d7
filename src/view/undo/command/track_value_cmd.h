#pragma once

#include <QGraphicsScene>
#include <memory>
#include <utility>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/track/track.h"

namespace cantiva {

// Base of the commands that change values of one track head: redo applies the after value,
// undo the before value, both through the command's Apply. Both values start zero, false or
// empty until the command's setters record them. The command keeps its track alive while it
// is on the stack.
template <typename Value, typename TrackKind = Track>
class TrackValueCmd : public CvUndoCmd {
 public:
  void undo() override {
    QUndoCommand::undo();
    Apply(before_);
  }
  void redo() override {
    QUndoCommand::redo();
    Apply(after_);
  }

 protected:
  TrackValueCmd(TrackStateInterface* state, std::shared_ptr<TrackKind> track, QUndoCommand* parent,
                bool need_shut_down_ai, bool need_shut_down_play)
      : CvUndoCmd(parent, need_shut_down_ai, need_shut_down_play),
        state_(state),
        track_(std::move(track)) {}

  virtual void Apply(const Value& value) = 0;

  const std::shared_ptr<TrackKind>& track() const { return track_; }
  // The track's head refreshes.
  void RefreshHead() const {
    if (state_) emit state_->SnTrackParamsUpdate(track_);
  }
  void RepaintScene() const {
    if (state_ && state_->scene()) state_->scene()->update();
  }

  Value before_{};
  Value after_{};

 private:
  TrackStateInterface* state_;
  std::shared_ptr<TrackKind> track_;
};

}  // namespace cantiva
