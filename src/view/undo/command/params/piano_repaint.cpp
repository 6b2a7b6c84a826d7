/*
 * Schedules a repaint of the piano roll's scene and widget, skipping whichever is null.
 */
#include "view/undo/command/params/piano_repaint.h"

#include <QAbstractScrollArea>
#include <QGraphicsScene>
#include <QWidget>

namespace cantiva {

void RepaintPianoRoll(const PianoStateInterface& state) {
  if (QGraphicsScene* scene = state.scene()) scene->update();
  QWidget* view = state.widget();
  if (!view) return;
  if (auto* scroll_area = qobject_cast<QAbstractScrollArea*>(view)) {
    // A scroll area draws its content on the viewport, which update() on the area itself would not
    // repaint.
    scroll_area->viewport()->update();
  } else {
    view->update();
  }
}

}  // namespace cantiva
