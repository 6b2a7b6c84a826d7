// Shared constants and helpers of the reverb building blocks.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fv3 {

// Every delay buffer is sized once, at construction, for this rate; a higher rate gets the
// longest delays the buffers hold (decay times stay right because feedback gains are always
// computed from the lengths actually used).
inline constexpr double kMaxSampleRate = 96000.0;
inline constexpr double kDefaultSampleRate = 44100.0;
// Longest pre-delay any model accepts, in milliseconds.
inline constexpr double kMaxPreDelayMs = 200.0;
// Frames handled per pass of a model's processing loop; the scratch buffers hold this many.
inline constexpr long kBlockFrames = 4096;
// Shortest and longest decay time a late model accepts, in seconds.
inline constexpr double kMinRt60 = 0.05;
inline constexpr double kMaxRt60 = 60.0;

// Keeps recursive state clean: subnormal, infinite and NaN values become 0 (and -0 becomes 0).
// It runs several times per sample inside every recursion. Written as a magnitude test that
// NaN fails, it compiles to a branch that is nearly always taken, so the value flows on without
// waiting for the test; a mask, or a trip through the integer unit, would lengthen every
// recursion it sits in.
inline float undenormal(float v) {
  const float magnitude = std::fabs(v);
  return magnitude >= std::numeric_limits<float>::min() &&
                 magnitude <= std::numeric_limits<float>::max()
             ? v
             : 0.0f;
}

// undenormal() with integer masks on the bits: no branch, so that loops over vector lanes (the
// filter banks) vectorise. One unsigned comparison of the exponent bits tests the range.
inline float undenormalMasked(float v) {
  constexpr std::uint32_t kExponentBits = 0x7f800000u;
  constexpr std::uint32_t kSmallestNormal = 0x00800000u;
  constexpr std::uint32_t kNormalSpan = kExponentBits - 2 * kSmallestNormal;
  const auto bits = std::bit_cast<std::uint32_t>(v);
  const bool normal = (bits & kExponentBits) - kSmallestNormal <= kNormalSpan;
  return std::bit_cast<float>(bits & (0u - static_cast<std::uint32_t>(normal)));
}

// Gain per pass of a recursive path of `delaySamples` that makes it decay by 60 dB in `rt60`
// seconds (Schroeder's relation g = 10^(-3 d / (T fs))).
inline double decayGain(double delaySamples, double rt60, double sampleRate) {
  return std::pow(10.0, -3.0 * delaySamples / (rt60 * sampleRate));
}

inline double clampRt60(double seconds) {
  if (!(seconds >= kMinRt60)) return kMinRt60;
  return seconds > kMaxRt60 ? kMaxRt60 : seconds;
}

}  // namespace fv3
