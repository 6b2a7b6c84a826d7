#pragma once

#include <bit>
#include <cstdint>

#include "works/bean/curve/curve_type.h"

namespace cantiva::params {

// The range a curve value of each type may take, bounds included.
struct ValueRange {
  float min;
  float max;
  bool Contains(float value) const { return value >= min && value <= max; }
};

inline constexpr ValueRange kCurveValueRanges[kCurveTypeCount] = {{0, 127}, {0, 1}, {0, 2}};
// What an unedited tick means for each type: unset pitch and power, neutral volume.
inline constexpr float kCurveDefaultValues[kCurveTypeCount] = {-1, -1, 1};
// What the eraser writes, for every type.
inline constexpr float kErasedValue = -1;
// A column without a value (all bits set).
inline const float kNoValue = std::bit_cast<float>(UINT32_C(0xFFFFFFFF));
// Below this distance a fader value counts as sitting on its bound.
inline constexpr float kFaderEpsilon = 1.1920929e-7f;

inline const ValueRange& RangeOf(CurveType type) { return kCurveValueRanges[int(type)]; }
inline float DefaultOf(CurveType type) { return kCurveDefaultValues[int(type)]; }

// The canvas height of a value: n = v for pitch and power, v / 2 for volume, y = (1 - n) * H.
inline float ValueToY(CurveType type, float value, float height) {
  const float n = type == CurveType::kVolume ? value / 2 : value;
  return (1 - n) * height;
}

// The pen's value at a canvas height fraction n = (H - y) / H.
inline float FractionToValue(CurveType type, float fraction) {
  return type == CurveType::kVolume ? 2 * fraction : fraction;
}

inline bool HasValue(float column) { return column == column; }

}  // namespace cantiva::params
