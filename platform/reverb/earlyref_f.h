// Early reflections as a tapped delay line per channel (Schroeder's and Moorer's
// early-reflection model: a sparse FIR of discrete echoes), with a delay of the right
// channel, cross-channel all-pass decorrelation and an all-pass diffusion chain.
#pragma once

#include <array>

#include "revbase_f.h"

namespace fv3 {

class earlyref_f : public revbase_f {
 public:
  earlyref_f();

  // Chooses one of the built-in reflection patterns (0 small room, 1 large room); another
  // number keeps the current one.
  void loadPresetReflection(int preset);
  // Delays the right channel's reflections by this many milliseconds (scaled by the size).
  void setLRDelay(double ms);
  // All-pass sections (at `hz`) through which the right channel is decorrelated.
  void setLRCrossApFreq(double hz, int stages);
  // All-pass sections (at `hz`) that smear the reflections of both channels.
  void setDiffusionApFreq(double hz, int stages);
  void mute() override;

  static constexpr int kMaxApStages = 8;
  // The stage count every engine sets for both kinds of sections; the chain runs fastest there.
  static constexpr int kUsualApStages = 4;
  static constexpr int kMaxTaps = 18;

 protected:
  void setFsFactors() override;
  void processloop2(long count, float* inputL, float* inputR, float* outputL,
                    float* outputR) override;

 private:
  struct Reflection {
    double ms;
    float gainSame;   // from the channel's own input
    float gainCross;  // from the other channel's input
  };
  struct Pattern {
    std::array<Reflection, kMaxTaps> left;
    std::array<Reflection, kMaxTaps> right;
  };
  static const std::array<Pattern, 2>& patterns();
  void updateAllpasses();
  // Adds one reflection, heard by the channel whose line is `same`, to `output`.
  void addReflection(const Reflection& reflection, long lag, const delay_f& same,
                     const delay_f& cross, float* output, long count) const;

  int preset_ = 1;
  double lrDelayMs_ = 0.0;
  double crossApHz_ = 750.0;
  int crossApStages_ = 0;
  double diffusionApHz_ = 150.0;
  int diffusionApStages_ = 0;
  std::array<long, kMaxTaps> tapsL_{};
  std::array<long, kMaxTaps> tapsR_{};
  // Both lines have one capacity and are written together, so a tap sits at the same storage
  // position in each.
  delay_f lineL_;
  delay_f lineR_;
  std::array<iir_1st_f, kMaxApStages> crossAp_;
  std::array<std::array<iir_1st_f, kMaxApStages>, 2> diffusionAp_;
};

}  // namespace fv3
