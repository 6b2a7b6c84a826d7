#pragma once

#include <memory>
#include <utility>

#include "view/undo/command/track_view_value_cmd.h"
#include "works/bean/pattern/pattern.h"

namespace cantiva {

// Base of the commands that change values of one pattern on the track view. None of them
// touches the running synthesis or playback. The command keeps its pattern alive while on the
// stack.
template <typename Value, typename PatternKind = Pattern>
class PatternValueCmd : public TrackViewValueCmd<Value> {
 public:
  void SetBefore(const Value& value) { this->before_ = value; }
  void SetAfter(const Value& value) { this->after_ = value; }

 protected:
  PatternValueCmd(std::shared_ptr<const PatternKind> pattern, QUndoCommand* parent)
      : TrackViewValueCmd<Value>(parent, /*need_shut_down_ai=*/false,
                                 /*need_shut_down_play=*/false),
        pattern_(std::move(pattern)) {}

  const std::shared_ptr<const PatternKind>& pattern() const { return pattern_; }

 private:
  std::shared_ptr<const PatternKind> pattern_;
};

}  // namespace cantiva
