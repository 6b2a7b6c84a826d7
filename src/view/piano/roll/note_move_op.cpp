/*
 * Turns a drag into previews on the selected items. The pointer's distance becomes ticks and
 * semitones, and both are then narrowed to one step that the whole selection takes, so the notes
 * keep their distances from each other. Steps are measured from the committed notes, which the
 * previews leave alone, so repeated calls do not add up.
 */
#include "view/piano/roll/note_move_op.h"

#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <cstdlib>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/control_modifier.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_ticks.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva {

// The grid lies in song ticks, notes in pattern ticks, hence the detour over `origin`. With the
// pattern at 1920, a note at 100 and dx 50, the target is 2070; fitted to 2040 it gives a step of
// 20. A large negative dx stops at -100, the pattern's start.
int NoteMoveOp::RoundHorMove(const SingNoteItem* item, int dx) const {
  const int origin = state_->pattern() ? state_->pattern()->real_pos() : 0;
  const int committed = item->note()->pos();
  const int target = AdsorbTick(state_->scale_x(), dx + committed + origin, false);
  return std::max(0, target - origin) - committed;
}

void NoteMoveOp::DoMove(QGraphicsSceneMouseEvent* event, SingNoteItem* item) {
  ScaledXAxis* axis = state_->scale_x();
  int dx = roll::TickAtSceneX(axis, event->scenePos().x()) -
           roll::TickAtSceneX(axis, item->drag_begin_pos().x());
  dx = RoundHorMove(item, dx);
  int dp = 0;
  if (state_->pattern()->rap_type() != roll::kRapTypeKeyPitch) {
    const double row_height = roll::RowHeight(*state_->scale_y());
    // Takes the row under the pointer, not the distance from the press: with 128 pitches, rows of
    // 20 and y 1230, 128 - 61.5 is cut to 66.
    dp = static_cast<int>(roll::kPitchCount - event->scenePos().y() / row_height) -
         item->note()->pitch();
  }
  ExecuteMove(dx, dp, true, nullptr);
}

void NoteMoveOp::ExecuteMove(int dx, int dp, bool snap, SingNoteItem* item) {
  const QList<SingNoteItem*> selected = state_->OrderSelectedNoteItems();
  if (selected.isEmpty()) return;
  if (snap) {
    // One answer for the whole selection instead of a display round trip per note.
    const ScopedControlModifier control(ControlModifierHeld());
    int step = dx;
    for (const SingNoteItem* each : selected) {
      // Each note is fitted to the step left by those before it, and only a shorter fit replaces
      // it.
      const int fitted = RoundHorMove(each, step);
      if (fitted != dx && std::abs(fitted) < std::abs(step)) step = fitted;
    }
    dx = step;
  }
  for (const SingNoteItem* each : selected) {
    const int pitch = each->note()->pitch();
    // Notes at 60 and 125 raised by 5: the second reaches only 127, so both go up by 2 and keep
    // their interval.
    const int reachable = std::clamp(pitch + dp, 0, roll::kHighestPitch) - pitch;
    if (std::abs(reachable) < std::abs(dp)) dp = reachable;
  }
  for (SingNoteItem* each : selected) {
    each->BeginPreview();
    each->set_preview_pos(dx + each->note()->pos());
    each->set_preview_pitch(dp + each->note()->pitch());
    each->SyncGeometry();
  }
  const SingNoteItem* sounding = item ? item : selected.front();
  AudioBridge::instance()->PlayPitch(sounding->preview_pitch());
}

}  // namespace cantiva
