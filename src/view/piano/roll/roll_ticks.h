#pragma once

namespace cantiva {
class ScaledXAxis;
}

// Tick arithmetic of the roll's gestures and edits: ticks under the pointer and the song's
// tempo map for the limits given in seconds.
namespace cantiva::roll {

// The song tick under a scene x: truncated while Control is held or snapping is off,
// otherwise moved back to the start of its grid cell.
int SnappedTickAtSceneX(ScaledXAxis* axis, double scene_x);
// The song tick under a scene x, truncated.
int TickAtSceneX(ScaledXAxis* axis, double scene_x);

// Conversions through the current song's tempo map (120 BPM when no song is open).
double SecondsAtTick(int tick);
int TickAtSeconds(double seconds);

}  // namespace cantiva::roll
