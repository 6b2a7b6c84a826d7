#include "earlyref_f.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace fv3 {

namespace {
// Largest size factor; the reflections of a pattern span at most kLongestMs at factor 1.
constexpr double kMinRsFactor = 0.1;
constexpr double kMaxRsFactor = 10.0;
constexpr double kLongestMs = 26.0;
constexpr double kMaxLrDelayMs = 2.0;
}  // namespace

earlyref_f::earlyref_f()
    : revbase_f(kMinRsFactor, kMaxRsFactor),
      lineL_(capacityFor(kLongestMs + kMaxLrDelayMs, kMaxRsFactor), kBlockFrames),
      lineR_(capacityFor(kLongestMs + kMaxLrDelayMs, kMaxRsFactor), kBlockFrames) {
  setdryr(0.0);
  setFsFactors();
  updateAllpasses();
}

// Echo times and gains of a small and a large room: gains fall roughly with distance, signs
// alternate as walls of different orientation reflect, and each side hears a little of the
// other.
const std::array<earlyref_f::Pattern, 2>& earlyref_f::patterns() {
  static const std::array<Pattern, 2> table{{
      {{{{0.9, 0.62f, 0.10f},
         {1.7, -0.50f, 0.08f},
         {2.6, 0.44f, -0.12f},
         {3.3, -0.39f, 0.11f},
         {4.1, 0.35f, 0.09f},
         {4.9, -0.31f, -0.10f},
         {5.8, 0.28f, 0.08f},
         {6.5, -0.25f, 0.07f},
         {7.4, 0.22f, -0.07f},
         {8.1, -0.20f, 0.06f},
         {9.0, 0.18f, 0.06f},
         {9.9, -0.16f, -0.05f},
         {10.7, 0.14f, 0.05f},
         {11.6, -0.13f, 0.04f},
         {12.3, 0.12f, -0.04f},
         {13.2, -0.10f, 0.04f},
         {14.0, 0.09f, 0.03f},
         {14.9, -0.08f, 0.03f}}},
       {{{1.1, 0.60f, 0.11f},
         {1.9, -0.49f, -0.09f},
         {2.8, 0.43f, 0.12f},
         {3.6, -0.38f, 0.10f},
         {4.4, 0.34f, -0.09f},
         {5.2, -0.30f, 0.10f},
         {6.1, 0.27f, 0.08f},
         {6.9, -0.24f, -0.07f},
         {7.7, 0.21f, 0.07f},
         {8.5, -0.19f, 0.06f},
         {9.4, 0.17f, -0.06f},
         {10.2, -0.15f, 0.05f},
         {11.1, 0.14f, 0.05f},
         {11.9, -0.12f, -0.04f},
         {12.8, 0.11f, 0.04f},
         {13.6, -0.10f, 0.04f},
         {14.5, 0.09f, -0.03f},
         {15.3, -0.08f, 0.03f}}}},
      {{{{1.3, 0.58f, 0.12f},
         {2.9, -0.47f, 0.10f},
         {4.2, 0.41f, -0.13f},
         {5.9, -0.36f, 0.12f},
         {7.1, 0.32f, 0.10f},
         {8.6, -0.29f, -0.11f},
         {10.2, 0.26f, 0.09f},
         {11.5, -0.23f, 0.08f},
         {13.1, 0.21f, -0.08f},
         {14.4, -0.19f, 0.07f},
         {15.8, 0.17f, 0.07f},
         {17.3, -0.15f, -0.06f},
         {18.6, 0.14f, 0.05f},
         {20.1, -0.12f, 0.05f},
         {21.4, 0.11f, -0.05f},
         {22.9, -0.10f, 0.04f},
         {24.0, 0.09f, 0.04f},
         {25.6, -0.08f, 0.03f}}},
       {{{1.6, 0.57f, 0.12f},
         {3.2, -0.46f, -0.10f},
         {4.6, 0.40f, 0.13f},
         {6.2, -0.35f, 0.11f},
         {7.5, 0.31f, -0.10f},
         {9.0, -0.28f, 0.11f},
         {10.6, 0.25f, 0.09f},
         {11.9, -0.22f, -0.08f},
         {13.5, 0.20f, 0.08f},
         {14.9, -0.18f, 0.07f},
         {16.2, 0.16f, -0.07f},
         {17.7, -0.15f, 0.06f},
         {19.1, 0.13f, 0.05f},
         {20.5, -0.12f, -0.05f},
         {21.9, 0.11f, 0.05f},
         {23.3, -0.10f, 0.04f},
         {24.6, 0.09f, -0.04f},
         {25.9, -0.08f, 0.03f}}}},
  }};
  return table;
}

void earlyref_f::loadPresetReflection(int preset) {
  if (preset < 0 || preset >= static_cast<int>(patterns().size())) return;
  preset_ = preset;
  lengthsChanged();
}

void earlyref_f::setLRDelay(double ms) {
  lrDelayMs_ = std::clamp(std::isfinite(ms) ? ms : 0.0, 0.0, kMaxLrDelayMs);
  lengthsChanged();
}

void earlyref_f::setLRCrossApFreq(double hz, int stages) {
  crossApHz_ = std::isfinite(hz) ? hz : crossApHz_;
  crossApStages_ = std::clamp(stages, 0, kMaxApStages);
  updateAllpasses();
}

void earlyref_f::setDiffusionApFreq(double hz, int stages) {
  diffusionApHz_ = std::isfinite(hz) ? hz : diffusionApHz_;
  diffusionApStages_ = std::clamp(stages, 0, kMaxApStages);
  updateAllpasses();
}

void earlyref_f::updateAllpasses() {
  for (auto& section : crossAp_) section.setAPF_BW(limFs2(crossApHz_), getSampleRate());
  for (auto& channel : diffusionAp_) {
    for (auto& section : channel) section.setAPF_BW(limFs2(diffusionApHz_), getSampleRate());
  }
}

void earlyref_f::setFsFactors() {
  const Pattern& pattern = patterns()[preset_];
  for (int k = 0; k < kMaxTaps; ++k) {
    tapsL_[k] = lengthOf(pattern.left[k].ms);
    tapsR_[k] = lengthOf(pattern.right[k].ms + lrDelayMs_);
  }
  updateAllpasses();
}

void earlyref_f::mute() {
  revbase_f::mute();
  lineL_.mute();
  lineR_.mute();
  for (auto& section : crossAp_) section.mute();
  for (auto& channel : diffusionAp_) {
    for (auto& section : channel) section.mute();
  }
}

void earlyref_f::addReflection(const Reflection& reflection, long lag, const delay_f& same,
                               const delay_f& cross, float* output, long count) const {
  const float gainSame = reflection.gainSame;
  const float gainCross = reflection.gainCross;
  same.forEachTapPiece(lag, count, [&](long offset, long start, long pieceFrames) {
    const float* __restrict fromSame = same.data() + start;
    const float* __restrict fromCross = cross.data() + start;
    float* __restrict out = output + offset;
    for (long i = 0; i < pieceFrames; ++i) {
      out[i] += gainSame * fromSame[i] + gainCross * fromCross[i];
    }
  });
}

namespace {

// Runs the all-pass sections sample by sample over a block, in place: the right channel through
// the cross sections, then each channel through its diffusion sections. The sections are
// recurrences, and running them side by side lets those overlap. Local copies keep their state
// out of memory that the sample stores could alias; with stage counts known when compiling, the
// chain unrolls and the state stays in registers.
template <class CrossStages, class DiffusionStages, class Sections, class ChannelSections>
void runAllpassChains(CrossStages crossStages, DiffusionStages diffusionStages,
                      Sections& crossSections, ChannelSections& diffusionSections, float* left,
                      float* right, long count) {
  Sections cross = crossSections;
  ChannelSections diffusion = diffusionSections;
  for (long i = 0; i < count; ++i) {
    float l = left[i];
    float r = right[i];
    for (int s = 0; s < crossStages; ++s) r = cross[s].processd1(r);
    for (int s = 0; s < diffusionStages; ++s) {
      l = diffusion[0][s].processd1(l);
      r = diffusion[1][s].processd1(r);
    }
    left[i] = l;
    right[i] = r;
  }
  crossSections = cross;
  diffusionSections = diffusion;
}

}  // namespace

// The reflections are a sparse FIR, so each tap runs over the whole block; the all-pass chains
// then go sample by sample.
void earlyref_f::processloop2(long count, float* inputL, float* inputR, float* outputL,
                              float* outputR) {
  const Pattern& pattern = patterns()[preset_];
  lineL_.writeBlock(inputL, count);
  lineR_.writeBlock(inputR, count);
  std::fill_n(outputL, count, 0.0f);
  std::fill_n(outputR, count, 0.0f);
  for (int k = 0; k < kMaxTaps; ++k) {
    addReflection(pattern.left[k], tapsL_[k], lineL_, lineR_, outputL, count);
    addReflection(pattern.right[k], tapsR_[k], lineR_, lineL_, outputR, count);
  }
  constexpr std::integral_constant<int, kUsualApStages> usual;
  if (crossApStages_ == usual && diffusionApStages_ == usual) {
    runAllpassChains(usual, usual, crossAp_, diffusionAp_, outputL, outputR, count);
  } else {
    runAllpassChains(crossApStages_, diffusionApStages_, crossAp_, diffusionAp_, outputL, outputR,
                     count);
  }
}

}  // namespace fv3
