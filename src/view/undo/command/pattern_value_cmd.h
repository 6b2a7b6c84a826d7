#pragma once

#include <QGraphicsScene>
#include <memory>
#include <utility>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"

namespace cantiva {

// Base of the commands that change values of one pattern on the track view: redo applies the
// after value, undo the before value, through the command's Apply. None of them touches the
// running synthesis or playback. The command keeps its pattern alive while on the stack.
template <typename Value, typename PatternKind = Pattern>
class PatternValueCmd : public CvUndoCmd {
 public:
  void SetBefore(const Value& value) { before_ = value; }
  void SetAfter(const Value& value) { after_ = value; }

  void undo() override {
    QUndoCommand::undo();
    Apply(before_);
  }
  void redo() override {
    QUndoCommand::redo();
    Apply(after_);
  }

 protected:
  PatternValueCmd(TrackStateInterface* state, std::shared_ptr<PatternKind> pattern,
                  QUndoCommand* parent)
      : CvUndoCmd(parent, /*need_shut_down_ai=*/false, /*need_shut_down_play=*/false),
        state_(state),
        pattern_(std::move(pattern)) {}

  virtual void Apply(const Value& value) = 0;

  TrackStateInterface* state() const { return state_; }
  const std::shared_ptr<PatternKind>& pattern() const { return pattern_; }
  void RepaintScene() const {
    if (state_ && state_->scene()) state_->scene()->update();
  }

  Value before_{};
  Value after_{};

 private:
  TrackStateInterface* state_;
  std::shared_ptr<PatternKind> pattern_;
};

}  // namespace cantiva
