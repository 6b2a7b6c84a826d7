// Plate-like reverberators after Schroeder and Moorer: parallel feedback combs whose gains set
// the decay, then per channel a chain of Schroeder all-passes, a one-pole damping stage and a
// second all-pass chain. nrev_f feeds every comb with the mono sum; nrevb_f has more combs, a
// comb bank per channel and a longer second chain.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "revbase_f.h"

namespace fv3 {

class nrev_f : public revbase_f {
 public:
  static constexpr int kMaxCombs = 8;
  static constexpr int kFirstChain = 3;
  static constexpr int kMaxSecondChain = 2;
  struct Layout {
    int combs;
    std::array<double, kMaxCombs> combMs;
    // Combs [0, stereoSplit) hear the left input, the rest the right; 0 = all hear the sum.
    int stereoSplit;
    std::array<std::array<double, kFirstChain>, 2> firstChainMs;
    int secondChain;
    std::array<std::array<double, kMaxSecondChain>, 2> secondChainMs;
  };

  nrev_f();

  void setrt60(double seconds);
  void mute() override;

 protected:
  explicit nrev_f(const Layout& layout);

  void setFsFactors() override;
  void processloop2(long count, float* inputL, float* inputR, float* outputL,
                    float* outputR) override;

  // The processing loop; `damp(channel, value)` sees each channel's damping-stage value before
  // it is stored and passed on (identity in the plain model). Nothing feeds back around the
  // stages, so each runs over the whole block in turn: the combs into the two channel sums, then
  // per channel the first all-pass chain, the damping stage and the second chain.
  template <class Damp>
  void renderLoop(long count, const float* inputL, const float* inputR, float* outputL,
                  float* outputR, Damp&& damp) {
    const float combInput = 1.0f / static_cast<float>(layout_.combs);
    std::array<float*, 2> bank{bankL_.data(), bankR_.data()};
    std::fill_n(bank[0], count, 0.0f);
    std::fill_n(bank[1], count, 0.0f);
    const bool mono = layout_.stereoSplit == 0;
    if (mono) {
      for (long n = 0; n < count; ++n) mono_[n] = 0.5f * (inputL[n] + inputR[n]);
    }
    for (int c = 0; c < layout_.combs; ++c) {
      const bool left = c < layout_.stereoSplit;
      const float* input = mono ? mono_.data() : (left ? inputL : inputR);
      combs_[c].processBlock(input, combInput, bank[mono || left ? 0 : 1], count);
    }
    // Without a split both channels hear the same sum.
    if (mono) std::copy_n(bank[0], count, bank[1]);
    for (int ch = 0; ch < 2; ++ch) {
      float* v = bank[ch];
      for (auto& section : firstChain_[ch]) section.processBlock(v, count);
      for (long n = 0; n < count; ++n) {
        dampState_[ch] =
            undenormal(damp(ch, v[n] * (1.0f - kDampStage) + dampState_[ch] * kDampStage));
        v[n] = dampState_[ch];
      }
      for (int s = 0; s < layout_.secondChain; ++s) secondChain_[ch][s].processBlock(v, count);
      float* out = ch == 0 ? outputL : outputR;
      for (long n = 0; n < count; ++n) out[n] = undenormal(v[n]);
    }
  }

 private:
  // Coefficient of the one-pole damping stage.
  static constexpr float kDampStage = 0.2f;
  void updateGains();

  Layout layout_;
  double rt60_ = 1.0;
  std::vector<comb_f> combs_;
  std::array<std::vector<allpass_f>, 2> firstChain_;
  std::array<std::vector<allpass_f>, 2> secondChain_;
  std::array<float, 2> dampState_{};
  // The two channel sums of the combs for one block, and the mono input when there is no split.
  std::vector<float> bankL_;
  std::vector<float> bankR_;
  std::vector<float> mono_;
};

class nrevb_f : public nrev_f {
 public:
  nrevb_f();
};

}  // namespace fv3
