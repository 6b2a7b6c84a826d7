#pragma once

#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

// All three curves of a span of a singing pattern, written from tick `start` relative to its
// origin: redo writes the after container, undo the before one; a null container leaves that
// direction alone. It rides in a composite with note commands (curves carried along with moved
// or pasted notes), which repaint the roll.
class SegmentCommand : public CvUndoCmd {
 public:
  SegmentCommand(std::shared_ptr<const SingPattern> pattern, std::shared_ptr<CurveContainer> before,
                 std::shared_ptr<CurveContainer> after, int start, QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Write(const std::shared_ptr<CurveContainer>& curves) const;

  std::shared_ptr<const SingPattern> pattern_;
  std::shared_ptr<CurveContainer> before_;
  std::shared_ptr<CurveContainer> after_;
  int start_;
};

}  // namespace cantiva
