// Late reverberation as an eight-line feedback delay network (Jot and Chaigne's design: an
// orthogonal feedback matrix, here the 8 x 8 Hadamard matrix, with an absorption filter per
// line that sets the decay time per frequency band). Schroeder all-passes diffuse the input,
// each line carries one more all-pass, and two groups of lines have their lengths slowly
// modulated so that the tail does not ring at fixed modes.
#pragma once

#include <array>
#include <span>
#include <vector>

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
  // Frames the network can render at once: every line's read reaches back further than that,
  // so a run of this many frames reads only samples written before it and none of its own.
  long independentFrames() const;
  // Renders `frames` (at most independentFrames()) through the network.
  void renderNetwork(const float* inputL, const float* inputR, float* outputL, float* outputR,
                     long frames);
  // Fills each line's row with its delayed output for the next `frames` samples, then runs the
  // line's all-pass over it.
  void readLines(long frames);
  // Each line's row times its mid-band gain, through its low and high shelf.
  void filterLines(long frames);
  // The outputs, then the rows become the lines' new inputs: the rows through the mixing matrix
  // plus the input.
  void mixLines(const float* inputL, const float* inputR, float* outputL, float* outputR,
                long frames);
  float* row(int line) { return rows_.data() + static_cast<std::size_t>(line) * kRowFrames; }

  // Longest run of the network at once; the rows hold this many frames per line.
  static constexpr long kRowFrames = 512;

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
  // One row per line, line after line: first the lines' outputs, then their new inputs.
  std::vector<float> rows_;
  // Each modulation group's sine and cosine times its depth, then one line's lags.
  std::array<std::vector<float>, 2> sines_;
  std::array<std::vector<float>, 2> cosines_;
  std::vector<float> lags_;
};

}  // namespace fv3
