#pragma once

namespace cantiva {

class ScaledXAxis;

// Scene x of a time of the current song, through its tempo map (half a tick rounds away from
// zero; times before the start truncate toward zero at the first tempo's speed).
double SecondsToSceneX(ScaledXAxis* axis, double seconds);

// Time of a scene x: the tick under it, truncated toward zero, through the tempo map.
double SceneXToSeconds(ScaledXAxis* axis, double scene_x);

}  // namespace cantiva
