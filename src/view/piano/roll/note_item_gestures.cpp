// The mouse gestures of a note item: presses arm the selection or run the eraser and the
// knife, moves preview an edge, consonant, breath or move drag, and the release commits the
// gesture as one step, seeks, or opens the note menu.

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <cmath>

#include "view/canvas/canvas_time.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/note_clip_op.h"
#include "view/piano/roll/note_move_op.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_ticks.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

namespace {

bool CanOperate() { return AudioControl::instance()->can_operate(); }

// An edge or a move starts once the pointer has gone half the platform's drag distance.
bool TravelledToDrag(const QPointF& from, const QPointF& to) {
  // The distance is the sum of both axes, and the test is strict. With a platform distance of 10
  // the limit is 5: a travel of 3 and 2 is still a click, 3 and 3 is a drag. Dividing by 2.0 keeps
  // the half of an odd distance.
  const QPointF d = to - from;
  return std::abs(d.x()) + std::abs(d.y()) > QApplication::startDragDistance() / 2.0;
}

}  // namespace

void SingNoteItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!CanOperate()) return;
  if (event->button() == Qt::RightButton) {
    // A right press on a selected note keeps the whole selection, so the menu opened at the
    // release can act on all of it; on any other note it selects that one alone.
    if (!isSelected()) {
      scene()->clearSelection();
      setSelected(true);
    }
    return;
  }
  // Qt's own handling updates the selection, so it has to run before ArmSelection reads the
  // selected items.
  QGraphicsItem::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    switch (MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_NOTES)) {
      case MenuEditObj::CONTROL_ERASER:
        setSelected(true);
        // Deletes this item too: nothing of it may be used afterwards.
        CvClipBoard::instance()->Delete();
        // Returning also skips the PlayPitch below, which reads this item's rectangle and note.
        return;
      case MenuEditObj::CONTROL_CUT:
        // Split is called without arguments, so what it works from is set beforehand: the
        // selection is narrowed to this note and the play position moved to the pointer.
        scene()->clearSelection();
        setSelected(true);
        AudioControl::instance()->Seek(SceneXToSeconds(state_->scale_x(), event->scenePos().x()),
                                       false);
        CvClipBoard::instance()->Split();
        return;
      default:
        ArmSelection(event->scenePos());
        break;
    }
  }
  if (note_rect().contains(event->pos())) AudioBridge::instance()->PlayPitch(note_->pitch());
}

// Arms every selected note, not just the pressed one: each keeps its own start tick, but all share
// the press point that distances are measured from.
void SingNoteItem::ArmSelection(const QPointF& scene_point) {
  for (QGraphicsItem* selected : scene()->selectedItems()) {
    auto* item = dynamic_cast<SingNoteItem*>(selected);
    if (item == nullptr) continue;
    item->gesture_.drag_state = kArmed;
    item->gesture_.drag_begin_tick = item->view_pos();
    item->gesture_.drag_begin_pos = scene_point;
  }
  const QPointF local = mapFromScene(scene_point);
  const bool on_breath = sp_btn_rect().contains(local) || sp_line_rect().contains(local);
  // A press anywhere else passes null, which drops the breath note of an earlier press.
  state_->set_sp_note(on_breath ? note_ : nullptr);
  scene()->update();
  SyncGeometry();
}

// The order of the tests is their priority. Breath and consonant win at once, without any travel;
// the edges and the move wait until the pointer has gone far enough. Until then the answer is
// kArmed, and the next mouse move asks again.
SingNoteItem::DragState SingNoteItem::ChooseDrag(const QPointF& scene_point) const {
  // The zones are judged where the press was, not where the pointer is now.
  const QPointF p = mapFromScene(gesture_.drag_begin_pos);
  const bool on_consonant =
      std::abs(p.x() - consonant_rect().left()) < kEdgeZone || consonant_btn_rect().contains(p);
  const bool on_breath = sp_btn_rect().contains(p) || sp_line_rect().contains(p);
  if (IsBreathEditNote() && on_breath) return kBreath;
  if (PhoneShown() && view_consonant() != 0 && on_consonant) return kConsonant;
  if (!TravelledToDrag(gesture_.drag_begin_pos, scene_point)) return kArmed;
  // The item's left edge is local x 0. On a note so narrow that both edge zones cover the press,
  // the left edge wins because it is tested first.
  if (std::abs(p.x()) < kEdgeZone) return kLeftEdge;
  if (std::abs(p.x() - view_dur() * TickWidth()) < kEdgeZone) return kRightEdge;
  return kMoving;
}

void SingNoteItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!CanOperate()) return;
  QGraphicsItem::mouseMoveEvent(event);
  // The kind of drag is chosen once: after leaving kArmed it stays until the release, even when
  // the pointer passes over another zone. The event that chooses it also makes the first preview.
  if (gesture_.drag_state == kArmed && !scene()->selectedItems().isEmpty()) {
    gesture_.drag_state = ChooseDrag(event->scenePos());
  }
  Drag(event);
  if (gesture_.drag_state != kIdle) scene()->update();
}

void SingNoteItem::Drag(QGraphicsSceneMouseEvent* event) {
  switch (gesture_.drag_state) {
    case kLeftEdge:
      clip_op_->DoLeftClip(event, this);
      break;
    case kRightEdge:
      clip_op_->DoRightClip(event, this);
      break;
    case kConsonant:
      clip_op_->DoConsonantClip(event, this);
      break;
    case kBreath:
      clip_op_->DoSpClip(event, this);
      break;
    case kMoving:
      move_op_->DoMove(event, this);
      break;
    case kIdle:
    case kArmed:
      break;
  }
}

void SingNoteItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!CanOperate()) return;
  QGraphicsItem::mouseReleaseEvent(event);
  AudioControl* control = AudioControl::instance();
  // Relies on the order of the enum: the states that drag have to stand at kLeftEdge or after it,
  // kIdle and kArmed before it.
  if (gesture_.drag_state >= kLeftEdge) {
    state_->CommitNotePreviews(gesture_.drag_state == kMoving, true, nullptr, true);
  } else if (event->button() == Qt::LeftButton && !control->is_playing()) {
    control->Seek(roll::SnappedTickAtSceneX(state_->scale_x(), event->scenePos().x()));
  }
  // Reset before the menu opens, since a menu action can delete this note; nothing of the item is
  // touched after ShowPianoMenu.
  gesture_.drag_state = kIdle;
  if (event->button() == Qt::RightButton) state_->ShowPianoMenu(this);
}

void SingNoteItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  // Qt's default implementation calls mousePressEvent, so the press handler above runs again
  // before the lyric editor opens.
  QGraphicsItem::mouseDoubleClickEvent(event);
  if (AudioControl::instance()->is_playing() || !CanOperate()) return;
  EditWordManager* editor = EditWordManager::instance();
  editor->setIsEditMode(true);
  editor->SetEditItem(edit_lyric_);
  UpdatePosition();
}

}  // namespace cantiva
