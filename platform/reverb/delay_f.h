// Delay lines and the recursive sections built on them (Schroeder's all-pass and the
// feedback comb with a one-pole low-pass in its loop, as Moorer describes it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fv3_common.h"

namespace fv3 {

// A ring buffer whose capacity is fixed at construction; lengths change without allocating.
// The storage is a power of two at least as long as the capacity (plus any block reach asked
// for), so that positions wrap with a mask; taps never reach further back than the capacity.
class delay_f {
 public:
  // `blockReach` extra frames let writeBlock() take blocks of that many frames while every
  // tap up to the capacity still reads samples written before or during the block.
  explicit delay_f(long capacity, long blockReach = 0);

  long capacity() const { return capacity_; }
  // Length used by process(), clamped to [1, capacity].
  void setsize(long samples);
  long getsize() const { return size_; }

  // The sample written `samples` writes ago (1 = the last one), clamped to the capacity.
  float tap(long samples) const { return at(write_ - clampTap(samples)); }
  // Linear interpolation between the two neighbouring taps.
  float tapfrac(double samples) const {
    // min then max rather than clamp: compiles without branches, and NaN lands on 1.
    const double limited = std::max(1.0, std::min(samples, static_cast<double>(capacity_ - 1)));
    const long whole = static_cast<long>(limited);
    const float fraction = static_cast<float>(limited - static_cast<double>(whole));
    const float nearer = at(write_ - whole);
    return nearer + fraction * (at(write_ - whole - 1) - nearer);
  }
  void write(float value) {
    buffer_[static_cast<std::size_t>(write_)] = value;
    write_ = (write_ + 1) & mask_;
  }
  // Delays by getsize() samples.
  float process(float input) {
    const float output = delayed();
    write(input);
    return output;
  }
  // The sample getsize() writes ago.
  float delayed() const { return at(write_ - size_); }
  // process() over a block: out[j] = process(in[j]); `out` must not overlap `in`.
  void processBlock(const float* in, float* out, long frames);
  void mute();
  const float* data() const { return buffer_.data(); }

  // Runs the all-pass step of allpassStep() (gain g) over a block in place, in pieces that do
  // not wrap around the storage, so that each piece is a plain loop over two stretches of it.
  // With a delay shorter than a piece the stretches overlap and the loop reads samples it has
  // just written, exactly as the per-sample form does.
  void allpassBlock(float* samples, long frames, float g);

  // Writes `frames` samples at once (at most the block reach given at construction when the
  // block is then read with forEachTapPiece()).
  void writeBlock(const float* input, long frames);

  // What `frames` calls of tap(lag), each followed by one write, would return, read ahead of
  // those writes: `lag` must be at least `frames`, so that only samples already written are read.
  void tapBlock(long lag, long frames, float* out) const;
  // The same for tapfrac(lags[j]) at the j-th of `frames` steps; every lag must exceed j + 1.
  // The lags are floats: a few thousandths of a sample is far below what linear interpolation
  // resolves anyway, and single precision halves the cost of the position arithmetic.
  void tapfracBlock(const float* lags, long frames, float* out) const;
  // After writeBlock(frames), calls visit(offset, start, count) over contiguous pieces of the
  // storage such that data()[start + j] is what tap(lag) would have returned right after
  // sample offset + j of that block was written.
  template <class Visit>
  void forEachTapPiece(long lag, long frames, Visit&& visit) const {
    long start = (write_ - frames + 1 - clampTap(lag)) & mask_;
    for (long offset = 0; offset < frames;) {
      const long count = std::min(frames - offset, storage() - start);
      visit(offset, start, count);
      offset += count;
      start = 0;
    }
  }

 private:
  // tapfracBlock() over steps whose whole lag is the same: step k reads its nearer sample at
  // storage position nearest + k.
  void interpolateRun(std::int32_t nearest, const float* fractions, std::int32_t count,
                      float* out) const;
  long clampTap(long samples) const {
    if (samples < 1) return 1;
    return samples > capacity_ ? capacity_ : samples;
  }
  long storage() const { return mask_ + 1; }
  float at(long position) const { return buffer_[static_cast<std::size_t>(position & mask_)]; }

  std::vector<float> buffer_;
  long capacity_;
  long mask_;
  long size_ = 1;
  long write_ = 0;
};

// One step of a Schroeder all-pass, (-g + z^-N) / (1 - g z^-N), around `line`: `delayed` is the
// sample read N steps back; the new state is written to the line.
inline float allpassStep(delay_f& line, float delayed, float input, float g) {
  const float w = undenormal(input + g * delayed);
  line.write(w);
  return delayed - g * w;
}

// Schroeder all-pass section; |g| is kept below 1.
class allpass_f {
 public:
  explicit allpass_f(long capacity) : line_(capacity) {}
  void setsize(long samples) { line_.setsize(samples); }
  long getsize() const { return line_.getsize(); }
  void setfeedback(double g);
  float process(float input) { return allpassStep(line_, line_.delayed(), input, feedback_); }
  // The two halves of process(), for callers that run many sections side by side: the
  // delayed sample, then the new state computed from it.
  float delayed() const { return line_.delayed(); }
  float feedback() const { return feedback_; }
  void store(float state) { line_.write(state); }
  // process() over a block, in place.
  void processBlock(float* samples, long frames) { line_.allpassBlock(samples, frames, feedback_); }
  void mute() { line_.mute(); }

 private:
  delay_f line_;
  float feedback_ = 0.5f;
};

// Feedback comb with a one-pole low-pass in the loop; the loop gain stays below 1.
class comb_f {
 public:
  explicit comb_f(long capacity) : line_(capacity) {}
  void setsize(long samples) { line_.setsize(samples); }
  long getsize() const { return line_.getsize(); }
  void setfeedback(double g);
  // 0 = no damping, towards 1 = the loop keeps only the lowest frequencies.
  void setdamp(double damp);
  float process(float input) {
    const float output = line_.delayed();
    store_ = undenormal(output * (1.0f - damp_) + store_ * damp_);
    line_.write(undenormal(input + store_ * feedback_));
    return output;
  }
  // process(input[j] * gain) over a block, each output added to sum[j].
  void processBlock(const float* input, float gain, float* sum, long frames);
  void mute();

 private:
  delay_f line_;
  float feedback_ = 0.0f;
  float damp_ = 0.0f;
  float store_ = 0.0f;
};

// Samples of a duration in milliseconds at a rate, scaled by a room-size factor.
long msToSamples(double ms, double factor, double sampleRate);
// Capacity that holds `ms` x `maxFactor` at the highest supported rate, plus a margin for
// modulation and interpolation.
long capacityFor(double ms, double maxFactor);

}  // namespace fv3
