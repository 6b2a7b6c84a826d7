// Delay lines and the recursive sections built on them (Schroeder's all-pass and the
// feedback comb with a one-pole low-pass in its loop, as Moorer describes it).
#pragma once

#include <vector>

#include "fv3_common.h"

namespace fv3 {

// A ring buffer whose capacity is fixed at construction; lengths change without allocating.
class delay_f {
 public:
  explicit delay_f(long capacity);

  long capacity() const { return static_cast<long>(buffer_.size()); }
  // Length used by process(), clamped to [1, capacity].
  void setsize(long samples);
  long getsize() const { return size_; }

  // The sample written `samples` writes ago (1 = the last one), clamped to the capacity.
  float tap(long samples) const {
    long index = write_ - clampTap(samples);
    if (index < 0) index += capacity();
    return buffer_[index];
  }
  // Linear interpolation between the two neighbouring taps.
  float tapfrac(double samples) const;
  void write(float value) {
    buffer_[write_] = value;
    if (++write_ == capacity()) write_ = 0;
  }
  // Delays by getsize() samples.
  float process(float input) {
    const float output = tap(size_);
    write(input);
    return output;
  }
  void mute();

 private:
  long clampTap(long samples) const {
    if (samples < 1) return 1;
    return samples > capacity() ? capacity() : samples;
  }

  std::vector<float> buffer_;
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
  float process(float input) {
    return allpassStep(line_, line_.tap(line_.getsize()), input, feedback_);
  }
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
    const float output = line_.tap(line_.getsize());
    store_ = undenormal(output * (1.0f - damp_) + store_ * damp_);
    line_.write(undenormal(input + store_ * feedback_));
    return output;
  }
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
