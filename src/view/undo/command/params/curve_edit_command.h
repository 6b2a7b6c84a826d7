#pragma once

#include <QList>
#include <memory>

#include "view/undo/command/cv_undo_cmd.h"
#include "view/undo/command/piano_state_interface.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

// An edit of a range of one curve of a singing pattern (pitch, power or volume), from tick
// `start` relative to the pattern's origin. Redo writes the after values that fall inside the
// pattern (a range past real_dur is cut there, one starting beyond it writes nothing); undo
// writes every before value back. A volume edit reaches the engine in both directions. The
// piano roll in use, if any, is repainted.
class CurveEditCommand : public CvUndoCmd {
 public:
  CurveEditCommand(std::shared_ptr<const SingPattern> pattern, int start, CurveType type,
                   QList<float>&& before, QList<float>&& after, QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Write(const QList<float>& values) const;

  std::shared_ptr<const SingPattern> pattern_;
  int start_;
  CurveType type_;
  QList<float> before_;
  QList<float> after_;
};

}  // namespace cantiva
