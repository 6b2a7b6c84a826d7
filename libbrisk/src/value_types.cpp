/*
 * Splits a 64-bit date word into a signed tick count in its low 62 bits and a kind in the top two.
 */
#include "brisk/value_types.h"

namespace Brisk {

namespace {
constexpr unsigned long long kTickMask = (1ULL << 62) - 1;
constexpr unsigned long long kTickSignBit = 1ULL << 61;
}  // namespace

DateTime::DateTime(unsigned long long word) : word_(word) {}

long long DateTime::ticks() const {
  const unsigned long long ticks = word_ & kTickMask;
  // Filling the top two bits with ones extends the sign: all 62 bits set gives -1.
  if ((ticks & kTickSignBit) != 0) return static_cast<long long>(ticks | ~kTickMask);
  return static_cast<long long>(ticks);
}

int DateTime::kind() const {
  const int kind = static_cast<int>(word_ >> 62);
  return kind == 3 ? 0 : kind;
}

}  // namespace Brisk
