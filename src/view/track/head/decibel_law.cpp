#include "view/track/head/decibel_law.h"

#include <algorithm>
#include <cmath>

namespace cantiva {

namespace {

constexpr double kLowLevel = -24;
constexpr double kTopLevel = 6;
// The power curve: x = low ^ ((L + kCurveOffset) / kCurveSpan), so −72 dB lands at x = 1.
constexpr double kCurveOffset = 72;
constexpr double kCurveSpan = 48;
// Pixels on either side of zero that read as 0 dB.
constexpr double kZeroZone = 2;
// The fader's marks sit this far right of the base's fractions.
constexpr double kFaderInset = 3;

}  // namespace

DecibelLaw DecibelLaw::ForFader(int right) {
  const double base = right - kFaderRightMargin;
  return {base * 8 / 9 + kFaderInset, base * 4 / 9 + kFaderInset, base / 9 + kFaderInset};
}

DecibelLaw DecibelLaw::ForReverb(int width) {
  const double base = width;
  return {base * 8 / 9, base * 4 / 9, base / 9};
}

double DecibelLaw::PaintX(double level) const {
  if (level > 0) return zero + level / kTopLevel * upper_span;
  if (level == 0) return zero;
  if (level > kLowLevel) return low + (level - kLowLevel) / -kLowLevel * (zero - low);
  return std::pow(low, (level + kCurveOffset) / kCurveSpan);
}

double DecibelLaw::Level(int x) const {
  if (x > zero + kZeroZone) return (x - zero) / upper_span * kTopLevel;
  if (x > zero - kZeroZone) return 0;
  if (x > low) return (x - low) / (zero - low) * -kLowLevel + kLowLevel;
  return kCurveSpan * std::log(x) / std::log(low) - kCurveOffset;
}

double ClampGain(double level) {
  if (std::isnan(level)) return DecibelLaw::kMinGain;
  return std::clamp(level, DecibelLaw::kMinGain, DecibelLaw::kMaxGain);
}

}  // namespace cantiva
