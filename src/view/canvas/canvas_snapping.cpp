/*
 * Snaps ticks and viewport positions to the grid, looking up the open song on every call. The
 * viewport path turns x into a whole tick first and then takes the same snap unforced. With no
 * song open the tick comes back unchanged, even when forced.
 */
#include "view/canvas/canvas_snapping.h"

#include <memory>

#include "view/canvas/control_modifier.h"
#include "view/canvas/current_work.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/canvas/grid_step.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva {

int AdsorbTick(ScaledXAxis* axis, int tick, bool force) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return tick;
  // The test order matters: a forced snap never queries the keyboard.
  if (!force && (ControlModifierHeld() || !work->is_adsorb())) return tick;
  const std::shared_ptr<const Beat> beat = work->GetBeatByTick(tick);
  const int bar_start = work->GetTickByBarIndex(work->GetBarIndexByTick(tick));
  const int step = canvas::GridStep(*work, beat, axis->view()->UseBeatGrid());
  // Counting from the bar start restarts the grid in each bar: with a bar at 1920 and step 480,
  // tick 2500 lies 580 into the bar, 580 % 480 is 100, and the result is 2400.
  return tick - (tick - bar_start) % step;
}

int ViewXToSnappedTick(ScaledXAxis* axis, double view_x) {
  const int tick = static_cast<int>(axis->SceneXToTick(axis->view()->mapToSceneForX(view_x)));
  return AdsorbTick(axis, tick, false);
}

}  // namespace cantiva
