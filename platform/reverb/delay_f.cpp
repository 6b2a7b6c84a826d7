#include "delay_f.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

void delay_f::processBlock(const float* in, float* out, long frames) {
  // A piece no longer than the delay reads only samples written before it.
  for (long done = 0; done < frames;) {
    const long count = std::min(frames - done, size_);
    tapBlock(size_, count, out + done);
    writeBlock(in + done, count);
    done += count;
  }
}

void delay_f::tapBlock(long lag, long frames, float* out) const {
  long start = (write_ - clampTap(lag)) & mask_;
  for (long done = 0; done < frames;) {
    const long count = std::min(frames - done, storage() - start);
    std::copy_n(buffer_.begin() + start, count, out + done);
    done += count;
    start = 0;
  }
}

void delay_f::tapfracBlock(const float* lags, long frames, float* out) const {
  // Positions and fractions are worked out for a piece at a time, as vectors in 32-bit lanes
  // (storage stays far below 2^31). A slowly moving lag keeps its whole part for long runs, in
  // which the reads walk the storage sample by sample: such a run reads two contiguous
  // stretches, again as vectors.
  constexpr std::int32_t kPiece = 64;
  std::array<std::int32_t, kPiece> starts;
  std::array<float, kPiece> fractions;
  const auto top = static_cast<float>(capacity_ - 1);
  for (long done = 0; done < frames; done += kPiece) {
    const auto count = static_cast<std::int32_t>(std::min<long>(kPiece, frames - done));
    const auto origin = static_cast<std::int32_t>(write_ + done);
    for (std::int32_t j = 0; j < count; ++j) {
      // A NaN lag lands on 1, as in tapfrac().
      const float lag = lags[done + j];
      const float below = lag < top ? lag : top;
      const float limited = below > 1.0f ? below : 1.0f;
      const auto whole = static_cast<std::int32_t>(limited);
      fractions[j] = limited - static_cast<float>(whole);
      // Where step 0 of the run holding step j reads its nearer sample.
      starts[j] = origin - whole;
    }
    for (std::int32_t j = 0; j < count;) {
      std::int32_t end = j + 1;
      while (end < count && starts[end] == starts[j]) ++end;
      interpolateRun(starts[j] + j, fractions.data() + j, end - j, out + done + j);
      j = end;
    }
  }
}

void delay_f::interpolateRun(std::int32_t nearest, const float* fractions, std::int32_t count,
                             float* out) const {
  const float* buffer = buffer_.data();
  const auto mask = static_cast<std::int32_t>(mask_);
  // The farther sample of step k sits just before the nearer one, which is step k + 1's farther.
  const std::int32_t farthest = (nearest - 1) & mask;
  if (farthest + count < static_cast<std::int32_t>(storage())) {
    const float* far = buffer + farthest;
    for (std::int32_t k = 0; k < count; ++k) {
      out[k] = far[k + 1] + fractions[k] * (far[k] - far[k + 1]);
    }
    return;
  }
  for (std::int32_t k = 0; k < count; ++k) {
    const float nearer = buffer[(nearest + k) & mask];
    out[k] = nearer + fractions[k] * (buffer[(nearest + k - 1) & mask] - nearer);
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

void comb_f::processBlock(const float* input, float gain, float* sum, long frames) {
  // In pieces no longer than the delay, the outputs are samples written before the piece, so
  // they are read at once and the piece's new samples written at once; only the damping
  // recursion goes sample by sample, with its state in a local.
  constexpr long kPiece = 256;
  std::array<float, kPiece> delayed;
  std::array<float, kPiece> written;
  float store = store_;
  for (long done = 0; done < frames;) {
    const long count = std::min({frames - done, line_.getsize(), kPiece});
    line_.tapBlock(line_.getsize(), count, delayed.data());
    for (long j = 0; j < count; ++j) {
      store = undenormal(delayed[j] * (1.0f - damp_) + store * damp_);
      written[j] = undenormal(input[done + j] * gain + store * feedback_);
      sum[done + j] += delayed[j];
    }
    line_.writeBlock(written.data(), count);
    done += count;
  }
  store_ = store;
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
