// Plate reverberation after Dattorro ("Effect Design, Part 1", 1997): four input diffusers
// feed a figure-of-eight tank of two branches, each a modulated all-pass, a delay, a damping
// low-pass, a fixed all-pass and a second delay; the outputs are sums of taps on the tank.
#pragma once

#include <array>

#include "revbase_f.h"
#include "sine_lfo.h"

namespace fv3 {

class strev_f : public revbase_f {
 public:
  strev_f();

  void setrt60(double seconds);
  // Cut-off of the damping low-pass inside the tank, in Hz.
  void setdamp(double hz);
  // Low-pass on the output, in Hz.
  void setoutputdamp(double hz);
  // High-pass on the input that keeps DC out of the tank, in Hz.
  void setdccutfreq(double hz);
  // Upper limit of the tank's modulation rate, in Hz.
  void setspinlimit(double hz);
  // Depth of the tank's modulation, in milliseconds.
  void setspindiff(double ms);
  void mute() override;

 protected:
  void setFsFactors() override;
  void processloop2(long count, float* inputL, float* inputR, float* outputL,
                    float* outputR) override;

 private:
  // One branch of the tank: lengths in samples at the design rate.
  struct Branch {
    delay_f modAllpass;
    delay_f firstDelay;
    iir_1st_f damping;
    delay_f allpass;
    delay_f secondDelay;
    long modAllpassLength = 1;
    long firstDelayLength = 1;
    long allpassLength = 1;
    long secondDelayLength = 1;
  };
  float runBranch(Branch& branch, float input, double modulation);
  void updateDecay();
  void updateModulation();
  long designLength(double samplesAtDesignRate) const;

  double rt60_ = 1.0;
  double decay_ = 0.5;
  double dampHz_ = 10000.0;
  double dcCutHz_ = 5.0;
  double spinLimitHz_ = 10.0;
  double spinDepthMs_ = 0.5;
  sine_lfo modulation_;
  double modulationDepth_ = 0.0;
  iir_1st_f dcCut_;
  std::array<delay_f, 4> diffusers_;
  std::array<Branch, 2> tank_;
  std::array<float, 2> tankEnd_{};
  std::array<long, 7> leftTapLengths_{};
  std::array<long, 7> rightTapLengths_{};
};

}  // namespace fv3
