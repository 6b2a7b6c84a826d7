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

namespace {
long powerOfTwoAtLeast(long frames) {
  long size = 1;
  while (size < frames) size *= 2;
  return size;
}
}  // namespace

delay_f::delay_f(long capacity, long blockReach)
    : buffer_(static_cast<std::size_t>(powerOfTwoAtLeast(std::max(capacity, 2L) + blockReach)),
              0.0f),
      capacity_(std::max(capacity, 2L)),
      mask_(static_cast<long>(buffer_.size()) - 1) {}

void delay_f::setsize(long samples) { size_ = clampTap(samples); }

void delay_f::allpassBlock(float* samples, long frames, float g) {
  for (long done = 0; done < frames;) {
    const long read = (write_ - size_) & mask_;
    const long count = std::min({frames - done, storage() - read, storage() - write_});
    const float* delayed = buffer_.data() + read;
    float* state = buffer_.data() + write_;
    float* piece = samples + done;
    for (long i = 0; i < count; ++i) {
      const float d = delayed[i];
      const float w = undenormal(piece[i] + g * d);
      state[i] = w;
      piece[i] = d - g * w;
    }
    write_ = (write_ + count) & mask_;
    done += count;
  }
}

void delay_f::writeBlock(const float* input, long frames) {
  for (long done = 0; done < frames;) {
    const long count = std::min(frames - done, storage() - write_);
    std::copy_n(input + done, count, buffer_.begin() + write_);
    done += count;
    write_ = (write_ + count) & mask_;
  }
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
