#pragma once

#include <algorithm>

#include "view/canvas/scale_y_axes.h"

// Pitch rows of the piano roll: pitch p occupies scene y from (127 - p) * h to (128 - p) * h,
// h being the row height of the pitch axis.
namespace cantiva::roll {

inline constexpr int kPitchCount = 128;
inline constexpr int kHighestPitch = kPitchCount - 1;
// Notes outside this range cannot be sung; the roll shades their rows.
inline constexpr int kLowestSungPitch = 24;
inline constexpr int kHighestSungPitch = 95;
// A rap pattern whose notes take the key's rap pitch.
inline constexpr int kRapTypeKeyPitch = 1;
// A pattern that is no rap pattern.
inline constexpr int kRapTypeNone = -1;

inline double RowHeight(const PianoScaleYAxis& axis) { return axis.base() * axis.scale_factor(); }

inline double RowTop(double pitch, double row_height) {
  return (kHighestPitch - pitch) * row_height;
}

// The pitch whose row holds the scene y, kept inside 0 ... 127 (the scene's top edge would
// otherwise give 128).
inline int PitchAtSceneY(double scene_y, double row_height) {
  return std::clamp(static_cast<int>(kPitchCount - scene_y / row_height), 0, kHighestPitch);
}

}  // namespace cantiva::roll
