// First-order recursive filter (bilinear-transform designs of the one-pole low-pass,
// high-pass, all-pass and shelving sections).
#pragma once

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

 private:
  static double prewarp(double fc, double fs);
  void set(double b0, double b1, double a0, double a1);

  float b0_ = 1.0f;
  float b1_ = 0.0f;
  float a1_ = 0.0f;
  float x1_ = 0.0f;
  float y1_ = 0.0f;
};

}  // namespace fv3
