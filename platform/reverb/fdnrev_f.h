// Late reverberation as an eight-line feedback delay network (Jot and Chaigne's design: an
// orthogonal feedback matrix, here the 8 x 8 Hadamard matrix, with an absorption filter per
// line that sets the decay time per frequency band). Schroeder all-passes diffuse the input,
// each line carries one more all-pass, and two groups of lines have their lengths slowly
// modulated so that the tail does not ring at fixed modes.
#pragma once

#include <array>
#include <span>

#include "revbase_f.h"
#include "sine_lfo.h"

namespace fv3 {

class fdnrev_f : public revbase_f {
 public:
  static constexpr int kLines = 8;
  // Lengths in milliseconds at a size factor of 1.
  struct Layout {
    std::array<double, kLines> lineMs;
    std::array<double, kLines> lineAllpassMs;
    std::array<double, 4> inputDiffusionMsL;
    std::array<double, 4> inputDiffusionMsR;
    std::array<double, 2> outputDiffusionMsL;
    std::array<double, 2> outputDiffusionMsR;
  };

  // Decay time of the mid band, in seconds.
  void setrt60(double seconds);
  // Coefficient of the input diffusion all-passes (0 = none).
  void setidiffusion1(double coefficient);
  // Coefficient of the output diffusion all-passes (0 = none).
  void setodiffusion1(double coefficient);
  // Coefficient of the all-pass inside each line.
  void setapfeedback(double coefficient);
  void mute() override;

 protected:
  fdnrev_f(const Layout& layout, double minRsFactor, double maxRsFactor);

  // Decay below `hz` is the mid decay x `factor`; above the high band's `hz` it is the mid
  // decay x a factor of at most 1 (highs never ring longer than the mids, which keeps every
  // line's gain below 1 at every frequency).
  void setLowBand(double hz, double factor);
  void setHighBand(double hz, double factor);
  // Lines 0-3 form modulation group 0, lines 4-7 group 1.
  void setModulation(int group, double rateHz, double depthMs);

  void setFsFactors() override;
  void processloop2(long count, float* inputL, float* inputR, float* outputL,
                    float* outputR) override;

 private:
  struct Modulation {
    double rateHz = 0.0;
    double depthMs = 0.0;
    double depthSamples = 0.0;
    sine_lfo lfo;
  };
  void updateGains();
  void updateModulation(Modulation& modulation) const;
  // The lines' outputs for this sample, each read `offsets[i]` samples away from its length.
  void readLines(const std::array<double, kLines>& offsets, std::array<float, kLines>& out) const;
  // The all-pass inside each line, all lines at once.
  void runLineAllpasses(std::array<float, kLines>& values);

  Layout layout_;
  double rt60_ = 2.0;
  double lowHz_ = 200.0;
  double lowFactor_ = 1.0;
  double highHz_ = 8000.0;
  double highFactor_ = 1.0;
  double inputDiffusion_ = 0.0;
  double outputDiffusion_ = 0.0;
  double lineAllpassFeedback_ = 0.5;
  std::array<Modulation, 2> modulation_{};
  std::array<delay_f, kLines> lines_;
  std::array<allpass_f, kLines> lineAllpasses_;
  std::array<long, kLines> lineLengths_{};
  std::array<float, kLines> midGains_{};
  iir_1st_bank_f<kLines> lowShelves_;
  iir_1st_bank_f<kLines> highShelves_;
  std::array<std::array<allpass_f, 4>, 2> inputDiffusers_;
  std::array<std::array<allpass_f, 2>, 2> outputDiffusers_;
};

}  // namespace fv3
