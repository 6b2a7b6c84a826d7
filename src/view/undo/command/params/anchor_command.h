#pragma once

#include <QList>
#include <QPointF>

#include "view/undo/command/cv_undo_cmd.h"
#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// An edit of the anchor tool's points placed on a pattern. It holds the points before and
// after as values and the pattern's id; redo and undo give the tool of the roll in use a
// fresh copy of one of them, so repeated undo and redo always restore the same points, also
// in a roll made again since. Without a roll they change nothing.
class AnchorCommand : public CvUndoCmd {
 public:
  AnchorCommand(const PatternID& pattern, QList<QPointF> before, QList<QPointF> after,
                QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Restore(const QList<QPointF>& points) const;

  PatternID pattern_;
  QList<QPointF> before_;
  QList<QPointF> after_;
};

}  // namespace cantiva
