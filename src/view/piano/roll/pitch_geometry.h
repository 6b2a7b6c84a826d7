#pragma once

#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva::pitch_line {

// The song tick under a scene x, truncated toward zero.
inline int TickAtX(const ScaledXAxis& axis, double scene_x) {
  return static_cast<int>(axis.SceneXToTick(scene_x));
}

// The pitch value under a scene y: a key's row covers values key to key + 1.
inline double ValueAtY(const PianoScaleYAxis& axis, double scene_y) {
  return roll::kPitchCount - scene_y / roll::RowHeight(axis);
}

inline double YOfValue(const PianoScaleYAxis& axis, double value) {
  return (roll::kPitchCount - value) * roll::RowHeight(axis);
}

}  // namespace cantiva::pitch_line
