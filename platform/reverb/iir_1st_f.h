// First-order recursive filter (bilinear-transform designs of the one-pole low-pass,
// high-pass, all-pass and shelving sections).
#pragma once

#include <array>
#include <cstddef>

#include "fv3_common.h"

namespace fv3 {

class iir_1st_f {
 public:
  // Cut-off frequencies are clamped to [0, 0.49 x fs] so that no pole reaches the unit circle.
  void setLPF_BW(double fc, double fs);
  void setHPF_BW(double fc, double fs);
  // Unity-gain all-pass with a phase of -90 degrees at fc.
  void setAPF_BW(double fc, double fs);
  // Shelves: the gain is `gain` below fc (low shelf) or above fc (high shelf), 1 elsewhere;
  // the magnitude moves monotonically between the two.
  void setLSF_BW(double fc, double gain, double fs);
  void setHSF_BW(double fc, double gain, double fs);

  float processd1(float input) {
    const float output = b0_ * input + b1_ * x1_ - a1_ * y1_;
    x1_ = input;
    y1_ = undenormal(output);
    return y1_;
  }
  void mute();

  float b0() const { return b0_; }
  float b1() const { return b1_; }
  float a1() const { return a1_; }

 private:
  static double prewarp(double fc, double fs);
  void set(double b0, double b1, double a0, double a1);

  float b0_ = 1.0f;
  float b1_ = 0.0f;
  float a1_ = 0.0f;
  float x1_ = 0.0f;
  float y1_ = 0.0f;
};

// N first-order sections side by side, one value per lane, each lane computed exactly as
// iir_1st_f::processd1 computes it; laid out by field, and cleaned with masks rather than
// branches, so that the lanes run as vectors.
template <std::size_t N>
class iir_1st_bank_f {
 public:
  // Takes the coefficients of `design` (its state is not used) for one lane.
  void setLane(std::size_t lane, const iir_1st_f& design) {
    b0_[lane] = design.b0();
    b1_[lane] = design.b1();
    a1_[lane] = design.a1();
  }
  void process(std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
      const float output = b0_[i] * values[i] + b1_[i] * x1_[i] - a1_[i] * y1_[i];
      x1_[i] = values[i];
      y1_[i] = undenormalMasked(output);
      values[i] = y1_[i];
    }
  }
  void mute() {
    x1_.fill(0.0f);
    y1_.fill(0.0f);
  }

 private:
  std::array<float, N> b0_{};
  std::array<float, N> b1_{};
  std::array<float, N> a1_{};
  std::array<float, N> x1_{};
  std::array<float, N> y1_{};
};

}  // namespace fv3
