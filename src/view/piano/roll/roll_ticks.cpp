/*
 * Turns scene positions into song ticks through the axis's current pixels per tick, and converts
 * between ticks and seconds through the open song's tempo map, which is looked up anew on each
 * call.
 */
#include "view/piano/roll/roll_ticks.h"

#include "models/work/user_work_center.h"
#include "view/canvas/canvas_snapping.h"
#include "view/canvas/scaled_x_axis.h"
#include "works/bean/tempo_map.h"
#include "works/bean/work.h"

namespace cantiva::roll {

namespace {

// Without a song the tempo map's own default speed applies.
const TempoMap& SongTempoMap() {
  // Static, because the caller receives a reference that must outlive this function.
  static const TempoMap kDefault;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  return work ? work->tempo_map() : kDefault;
}

}  // namespace

int TickAtSceneX(ScaledXAxis* axis, double scene_x) {
  return static_cast<int>(scene_x / axis->PixelsPerTick());
}

int SnappedTickAtSceneX(ScaledXAxis* axis, double scene_x) {
  return AdsorbTick(axis, TickAtSceneX(axis, scene_x), false);
}

double SecondsAtTick(int tick) { return SongTempoMap().TickToSeconds(tick); }

int TickAtSeconds(double seconds) { return SongTempoMap().SecondsToTick(seconds); }

}  // namespace cantiva::roll
