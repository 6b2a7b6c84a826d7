/*
 * Converts between seconds and scene x by way of whole ticks, so a round trip can lose a fraction
 * of a tick. With no song open, every time maps to the x of tick 0 and every x to 0 seconds.
 */
#include "view/canvas/canvas_time.h"

#include <memory>

#include "view/canvas/current_work.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva {

double SecondsToSceneX(ScaledXAxis* axis, double seconds) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  const int tick = work ? work->SecondsToTick(seconds) : 0;
  return axis->TickToSceneX(tick);
}

double SceneXToSeconds(ScaledXAxis* axis, double scene_x) {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work) return 0;
  return work->TickToSeconds(static_cast<int>(axis->SceneXToTick(scene_x)));
}

}  // namespace cantiva
