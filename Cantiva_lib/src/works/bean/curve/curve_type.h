#pragma once

namespace cantiva {

// The three per-tick curves of a singing pattern; the value is the index of the curve
// in a CurveContainer and in the list of display names.
enum class CurveType : int {
  kPitch = 0,
  kPower = 1,
  kVolume = 2,
};

inline constexpr int kCurveTypeCount = 3;

}  // namespace cantiva
