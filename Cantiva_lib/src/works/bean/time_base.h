#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The two clocks of a song, each declared once: positions are ticks, the synthesis service
// describes a fragment in frames. Also the saturating conversions that keep tick arithmetic
// on values read from files defined.
namespace cantiva {

inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerWholeNote = 4 * kTicksPerQuarter;
inline constexpr int kSynthFramesPerSecond = 200;

// Clamps a tick computed in 64 bits into the int range that positions are stored in.
inline int ClampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// 64-bit tick arithmetic that stops at the ends of the range instead of overflowing.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max()
                            : std::numeric_limits<int64_t>::min();
}

// Truncates toward zero like a cast to int, but saturates instead of being undefined for
// values outside the int range; NaN gives 0.
inline int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

// Below 2^52 the whole part of an offset fits an int64 exactly and the offset minus it is the
// exact fraction, so it rounds in integer arithmetic.
inline bool IsExactTickOffset(double offset) {
  constexpr double kExactWholeLimit = 0x1p52;
  return std::abs(offset) < kExactWholeLimit;
}

// TruncToInt(base + std::round(offset)): the tick `offset` ticks from `base`, rounded half
// away from zero and saturated to the int range. Converting a time to a tick runs this once
// per synthesis frame, so it rounds in integer arithmetic instead of calling the library where
// that is exact. Larger offsets (already whole) and NaN take std::round itself.
inline int RoundedTick(int base, double offset) {
  if (!IsExactTickOffset(offset)) return TruncToInt(base + std::round(offset));
  auto whole = static_cast<int64_t>(offset);
  const double fraction = offset - static_cast<double>(whole);
  whole += int64_t{fraction >= 0.5} - int64_t{fraction <= -0.5};
  return ClampToInt(base + whole);
}

}  // namespace cantiva
