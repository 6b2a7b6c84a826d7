/*
 * Turns the pointer's position into previews of note edges or of a consonant or breath length. An
 * edge drag measures the offset from the given item's shown edge and applies it to each selected
 * item. As the shown edge follows the pointer, the next call measures only what is left. The front
 * lengths are instead set outright from the unsnapped pointer.
 */
#include "view/piano/roll/note_clip_op.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <algorithm>

#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_ticks.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

int NoteClipOp::PointerNoteTick(QGraphicsSceneMouseEvent* event) const {
  // Snaps first and makes the tick relative to the pattern afterwards, so a pattern starting off
  // the grid does not shift the snapping.
  return state_->SceneTickToNote(
      roll::SnappedTickAtSceneX(state_->scale_x(), event->scenePos().x()));
}

void NoteClipOp::DoLeftClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item) {
  const int d = PointerNoteTick(event) - item->view_pos();
  for (SingNoteItem* each : state_->OrderSelectedNoteItems()) {
    each->BeginPreview();
    const int pos = each->view_pos();
    const int dur = each->view_dur();
    // Moving left lengthens the note, so only the pattern's start limits it; moving right is
    // limited by the length. At position 480 with 120 ticks, d = 100 leaves 20 and applies, d =
    // 110 would leave 10 and does not. Each note is judged alone, so some may stay while others
    // move.
    const bool applies = d < 0 ? pos + d >= 0 : dur - d >= kMinNoteTicks;
    if (!applies) continue;
    each->set_preview_pos(pos + d);
    each->set_preview_dur(dur - d);
    each->SyncGeometry();
  }
}

void NoteClipOp::DoRightClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item) {
  const int d = PointerNoteTick(event) - item->view_end();
  for (SingNoteItem* each : state_->OrderSelectedNoteItems()) {
    each->BeginPreview();
    const int dur = each->view_dur() + d;
    // A note that would get too short keeps its shown length; it is not cut to the minimum.
    if (dur < kMinNoteTicks) continue;
    each->set_preview_dur(dur);
    each->SyncGeometry();
  }
}

int NoteClipOp::FrontLength(QGraphicsSceneMouseEvent* event, SingNoteItem* item,
                            double limit_seconds) const {
  QGraphicsScene* scene = item->scene();
  if (scene && scene->selectedItems().size() > 1) {
    scene->clearSelection();
    item->setSelected(true);
  }
  const int pointer =
      state_->SceneTickToNote(roll::TickAtSceneX(state_->scale_x(), event->scenePos().x()));
  const int length = std::min(roll::TickAtSeconds(limit_seconds), item->view_pos() - pointer);
  // A pointer at or past the note's start gives 1: for a note at 960, pointer 900 gives 60 if the
  // limit allows, pointer 1000 gives -40 and so 1.
  return length <= 0 ? 1 : length;
}

void NoteClipOp::DoConsonantClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item) {
  const int length = FrontLength(event, item, kConsonantLimitSeconds);
  item->BeginPreview();
  item->set_preview_consonant(length);
  item->SyncGeometry();
}

void NoteClipOp::DoSpClip(QGraphicsSceneMouseEvent* event, SingNoteItem* item) {
  const int length = FrontLength(event, item, kBreathLimitSeconds);
  item->BeginPreview();
  item->set_preview_sp(length);
  item->SyncGeometry();
}

}  // namespace cantiva
