#pragma once

#include "view/canvas/point_list.h"
#include "view/undo/command/cv_undo_cmd.h"

class QGraphicsScene;

namespace cantiva {

// An edit of the anchor tool's points. Redo and undo give the tool's live list a fresh copy of
// the after or the before snapshot, so repeated undo and redo always restore the same points.
class AnchorCommand : public CvUndoCmd {
 public:
  AnchorCommand(QGraphicsScene* scene, PointList&& before, PointList* live, PointList&& after,
                QUndoCommand* parent = nullptr);

  void undo() override;
  void redo() override;

 private:
  void Restore(const PointList& snapshot) const;

  QGraphicsScene* scene_;
  PointList before_;
  PointList* live_;
  PointList after_;
};

}  // namespace cantiva
