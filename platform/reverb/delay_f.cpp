#include "delay_f.h"

#include <algorithm>
#include <cmath>

namespace fv3 {

namespace {
// Keep recursive sections strictly inside the unit circle: an all-pass coefficient near 1
// only smears, a comb gain near 1 is what long decays need.
constexpr double kMaxAllpassFeedback = 0.98;
constexpr double kMaxCombFeedback = 0.9995;
constexpr long kCapacityMargin = 8;
}  // namespace

delay_f::delay_f(long capacity) : buffer_(static_cast<std::size_t>(std::max(capacity, 2L)), 0.0f) {}

void delay_f::setsize(long samples) { size_ = clampTap(samples); }

float delay_f::tapfrac(double samples) const {
  const double limited = std::clamp(samples, 1.0, static_cast<double>(capacity() - 1));
  const long whole = static_cast<long>(limited);
  const float fraction = static_cast<float>(limited - static_cast<double>(whole));
  return tap(whole) + fraction * (tap(whole + 1) - tap(whole));
}

void delay_f::mute() {
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
  write_ = 0;
}

void allpass_f::setfeedback(double g) {
  feedback_ = static_cast<float>(
      std::clamp(std::isnan(g) ? 0.0 : g, -kMaxAllpassFeedback, kMaxAllpassFeedback));
}

void comb_f::setfeedback(double g) {
  feedback_ =
      static_cast<float>(std::clamp(std::isnan(g) ? 0.0 : g, -kMaxCombFeedback, kMaxCombFeedback));
}

void comb_f::setdamp(double damp) {
  damp_ = static_cast<float>(std::clamp(std::isnan(damp) ? 0.0 : damp, 0.0, kMaxAllpassFeedback));
}

void comb_f::mute() {
  line_.mute();
  store_ = 0.0f;
}

long msToSamples(double ms, double factor, double sampleRate) {
  const double samples = ms * factor * sampleRate / 1000.0;
  return std::max(1L, std::lround(samples));
}

long capacityFor(double ms, double maxFactor) {
  return msToSamples(ms, maxFactor, kMaxSampleRate) + kCapacityMargin;
}

}  // namespace fv3
