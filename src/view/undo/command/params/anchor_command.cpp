/*
 * Switches the anchor tool between two stored lists of points. Both directions go through Restore,
 * which looks up the current tool at that moment and passes it the pattern id with the points.
 */
#include "view/undo/command/params/anchor_command.h"

#include <QCoreApplication>
#include <utility>

#include "view/undo/command/anchor_points_interface.h"

namespace cantiva {

AnchorCommand::AnchorCommand(const PatternID& pattern, QList<QPointF> before, QList<QPointF> after,
                             QUndoCommand* parent)
    : CvUndoCmd(parent, /*need_shut_down_ai=*/true, /*need_shut_down_play=*/false),
      pattern_(pattern),
      before_(std::move(before)),
      after_(std::move(after)) {
  setText(QCoreApplication::translate("AnchorCommand", "编辑锚点"));
}

void AnchorCommand::undo() { Restore(before_); }

// QUndoStack calls this on push too, so the tool receives the after points once right away.
void AnchorCommand::redo() { Restore(after_); }

void AnchorCommand::Restore(const QList<QPointF>& points) const {
  if (AnchorPointsInterface* tool = AnchorPointsInterface::Current()) {
    tool->RestorePoints(pattern_, points);
  }
}

}  // namespace cantiva
