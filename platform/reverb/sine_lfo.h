// A slow sine oscillator for modulating delay lengths. Each block starts from sin and cos of
// the exact phase; within the block the pair is advanced by a rotation, so the per-sample cost
// is four multiplications instead of two calls into the maths library.
#pragma once

#include <cmath>
#include <numbers>

namespace fv3 {

class sine_lfo {
 public:
  void setIncrement(double radiansPerSample) {
    increment_ = radiansPerSample;
    stepSine_ = std::sin(radiansPerSample);
    stepCosine_ = std::cos(radiansPerSample);
  }
  double increment() const { return increment_; }
  void reset() { phase_ = 0.0; }

  // Starts a block of `frames` samples at the current phase and moves the phase past it.
  void beginBlock(long frames) {
    sine_ = std::sin(phase_);
    cosine_ = std::cos(phase_);
    phase_ = std::fmod(phase_ + static_cast<double>(frames) * increment_, 2.0 * std::numbers::pi);
  }
  double sine() const { return sine_; }
  double cosine() const { return cosine_; }
  // Moves to the next sample of the block.
  void advance() {
    const double sine = sine_ * stepCosine_ + cosine_ * stepSine_;
    cosine_ = cosine_ * stepCosine_ - sine_ * stepSine_;
    sine_ = sine;
  }

 private:
  double phase_ = 0.0;
  double increment_ = 0.0;
  double stepSine_ = 0.0;
  double stepCosine_ = 1.0;
  double sine_ = 0.0;
  double cosine_ = 1.0;
};

}  // namespace fv3
