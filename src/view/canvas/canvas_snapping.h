#pragma once

namespace cantiva {

class ScaledXAxis;

// The song-wide snapping rule: the grid line at or before the tick, counted from the start of
// the tick's bar (the grid restarts at every bar line). The step is one beat in a view on the
// beat grid and one grid cell otherwise. Unless forced, the tick comes back unchanged while
// Control is held or the song's snapping is off.
int AdsorbTick(ScaledXAxis* axis, int tick, bool force);

// The tick under a viewport x of the axis's view (truncated), snapped as above, not forced.
int ViewXToSnappedTick(ScaledXAxis* axis, double view_x);

}  // namespace cantiva
