#include "view/undo/command/params/anchor_command.h"

#include <QCoreApplication>
#include <QGraphicsScene>

namespace cantiva {

AnchorCommand::AnchorCommand(QGraphicsScene* scene, PointList&& before, PointList* live,
                             PointList&& after, QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      scene_(scene),
      before_(std::move(before)),
      live_(live),
      after_(std::move(after)) {
  setText(QCoreApplication::translate("AnchorCommand", "编辑锚点"));
}

void AnchorCommand::undo() { Restore(before_); }

void AnchorCommand::redo() { Restore(after_); }

void AnchorCommand::Restore(const PointList& snapshot) const {
  live_->RemoveAllPoints();
  *live_ = snapshot.Clone();
  if (scene_) scene_->update();
}

}  // namespace cantiva
