#pragma once

#include <QGraphicsScene>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"

namespace cantiva {

// Base of the commands that set one value shown on the track view: redo applies the after value,
// undo the before value, both through the command's Apply. Both values start zero, false or
// empty until the command records them. The command keeps no pointer to the track view: it
// updates the one in use when it runs, if any.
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
  TrackViewValueCmd(QUndoCommand* parent, bool need_shut_down_ai, bool need_shut_down_play)
      : CvUndoCmd(parent, need_shut_down_ai, need_shut_down_play) {}

  virtual void Apply(const Value& value) = 0;

  // The track view in use now, or null.
  static TrackStateInterface* state() { return TrackStateInterface::Current(); }
  static void RepaintScene() {
    TrackStateInterface* view = state();
    if (view && view->scene()) view->scene()->update();
  }

  Value before_{};
  Value after_{};
};

}  // namespace cantiva
