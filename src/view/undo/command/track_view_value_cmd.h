#pragma once

#include <QGraphicsScene>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"

namespace cantiva {

// Base of the commands that set one value shown on the track view: redo applies the after value,
// undo the before value, both through the command's Apply. Both values start zero, false or
// empty until the command records them.
template <typename Value>
class TrackViewValueCmd : public CvUndoCmd {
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
  TrackViewValueCmd(TrackStateInterface* state, QUndoCommand* parent, bool need_shut_down_ai,
                    bool need_shut_down_play)
      : CvUndoCmd(parent, need_shut_down_ai, need_shut_down_play), state_(state) {}

  virtual void Apply(const Value& value) = 0;

  TrackStateInterface* state() const { return state_; }
  void RepaintScene() const {
    if (state_ && state_->scene()) state_->scene()->update();
  }

  Value before_{};
  Value after_{};

 private:
  TrackStateInterface* state_;
};

}  // namespace cantiva
