#include "strev_f.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fv3 {

namespace {
// Dattorro's figure is given in samples at this rate.
constexpr double kDesignRate = 29761.0;
constexpr double kMaxRsFactor = 1.0;
constexpr double kMinRsFactor = 0.25;
// Half of the published tank: a vocal plate wants decays down to half a second, and with the
// full tank's 0.7 s round trip such short decays fall in audible steps.
constexpr double kTankSize = 0.4;
constexpr std::array<double, 4> kDiffuserSamples{142, 107, 379, 277};
constexpr std::array<float, 4> kDiffuserCoefficients{0.75f, 0.75f, 0.625f, 0.625f};
constexpr float kDecayDiffusion1 = 0.7f;
constexpr float kDecayDiffusion2 = 0.5f;
constexpr double kTankSpinHz = 1.0;
constexpr float kOutputGain = 0.6f;
struct BranchDesign {
  double modAllpass, firstDelay, allpass, secondDelay;
};
constexpr std::array<BranchDesign, 2> kBranches{{{672, 4453, 1800, 3720}, {908, 4217, 2656, 3163}}};
// Output taps: which branch, which of its four lines (0 modulated all-pass, 1 first delay,
// 2 all-pass, 3 second delay), the tap in design samples and its sign.
struct Tap {
  int branch, line;
  double samples;
  float sign;
};
constexpr std::array<Tap, 7> kLeftTaps{{{0, 1, 266, 1},
                                        {0, 1, 2974, 1},
                                        {0, 2, 1913, -1},
                                        {0, 3, 1996, 1},
                                        {1, 1, 1990, -1},
                                        {1, 2, 187, -1},
                                        {1, 3, 1066, -1}}};
constexpr std::array<Tap, 7> kRightTaps{{{1, 1, 353, 1},
                                         {1, 1, 3627, 1},
                                         {1, 2, 1228, -1},
                                         {1, 3, 2673, 1},
                                         {0, 1, 2111, -1},
                                         {0, 2, 335, -1},
                                         {0, 3, 121, -1}}};
constexpr double kMaxModDepthMs = 2.0;

long designCapacity(double samples) {
  return capacityFor(samples * 1000.0 / kDesignRate, kMaxRsFactor) +
         capacityFor(kMaxModDepthMs, 1.0);
}

// The tapped lines keep a block's worth of samples beyond their capacity, so that the output
// taps can be read after the whole block has gone through the tank.
delay_f tappedLine(double samples) { return delay_f(designCapacity(samples), kBlockFrames); }

const delay_f& lineOf(const auto& branch, int line) {
  switch (line) {
    case 0:
      return branch.modAllpass;
    case 1:
      return branch.firstDelay;
    case 2:
      return branch.allpass;
    default:
      return branch.secondDelay;
  }
}

// output = the signed sum of the taps, sample by sample in tap order, times the output gain.
template <class Tank>
void addTaps(const Tank& tank, const std::array<Tap, 7>& taps, const std::array<long, 7>& lengths,
             float* output, long count) {
  std::fill_n(output, count, 0.0f);
  for (std::size_t t = 0; t < taps.size(); ++t) {
    const delay_f& line = lineOf(tank[taps[t].branch], taps[t].line);
    const float sign = taps[t].sign;
    line.forEachTapPiece(lengths[t], count, [&](long offset, long start, long pieceFrames) {
      const float* __restrict from = line.data() + start;
      float* __restrict out = output + offset;
      for (long i = 0; i < pieceFrames; ++i) out[i] += sign * from[i];
    });
  }
  for (long n = 0; n < count; ++n) output[n] *= kOutputGain;
}

}  // namespace

strev_f::strev_f()
    : revbase_f(kMinRsFactor, kMaxRsFactor),
      diffusers_{delay_f(designCapacity(kDiffuserSamples[0])),
                 delay_f(designCapacity(kDiffuserSamples[1])),
                 delay_f(designCapacity(kDiffuserSamples[2])),
                 delay_f(designCapacity(kDiffuserSamples[3]))},
      tank_{Branch{delay_f(designCapacity(kBranches[0].modAllpass)),
                   tappedLine(kBranches[0].firstDelay), iir_1st_f(),
                   tappedLine(kBranches[0].allpass), tappedLine(kBranches[0].secondDelay)},
            Branch{delay_f(designCapacity(kBranches[1].modAllpass)),
                   tappedLine(kBranches[1].firstDelay), iir_1st_f(),
                   tappedLine(kBranches[1].allpass), tappedLine(kBranches[1].secondDelay)}} {
  setdryr(0.0);
  setRSFactor(kTankSize);
}

long strev_f::designLength(double samplesAtDesignRate) const {
  return lengthOf(samplesAtDesignRate * 1000.0 / kDesignRate);
}

void strev_f::setFsFactors() {
  for (std::size_t i = 0; i < diffusers_.size(); ++i) {
    diffusers_[i].setsize(designLength(kDiffuserSamples[i]));
  }
  for (int b = 0; b < 2; ++b) {
    Branch& branch = tank_[b];
    branch.modAllpassLength = designLength(kBranches[b].modAllpass);
    branch.firstDelayLength = designLength(kBranches[b].firstDelay);
    branch.allpassLength = designLength(kBranches[b].allpass);
    branch.secondDelayLength = designLength(kBranches[b].secondDelay);
    branch.firstDelay.setsize(branch.firstDelayLength);
    branch.secondDelay.setsize(branch.secondDelayLength);
    branch.damping.setLPF_BW(dampHz_, getSampleRate());
  }
  for (std::size_t t = 0; t < kLeftTaps.size(); ++t) {
    leftTapLengths_[t] = designLength(kLeftTaps[t].samples);
    rightTapLengths_[t] = designLength(kRightTaps[t].samples);
  }
  dcCut_.setHPF_BW(dcCutHz_, getSampleRate());
  updateDecay();
  updateModulation();
}

void strev_f::setrt60(double seconds) {
  rt60_ = clampRt60(seconds);
  updateDecay();
}

void strev_f::updateDecay() {
  // The only loop runs through both branches and meets the decay gain four times.
  double loop = 0.0;
  for (const Branch& branch : tank_) {
    loop += static_cast<double>(branch.modAllpassLength + branch.firstDelayLength +
                                branch.allpassLength + branch.secondDelayLength);
  }
  decay_ = std::pow(decayGain(loop, rt60_, getSampleRate()), 0.25);
}

void strev_f::setdamp(double hz) {
  dampHz_ = limFs2(hz);
  for (Branch& branch : tank_) branch.damping.setLPF_BW(dampHz_, getSampleRate());
}

void strev_f::setoutputdamp(double hz) { setoutputlpf(hz); }

void strev_f::setdccutfreq(double hz) {
  dcCutHz_ = limFs2(hz);
  dcCut_.setHPF_BW(dcCutHz_, getSampleRate());
}

void strev_f::setspinlimit(double hz) {
  spinLimitHz_ = std::isfinite(hz) ? std::max(hz, 0.0) : spinLimitHz_;
  updateModulation();
}

void strev_f::setspindiff(double ms) {
  spinDepthMs_ = std::isfinite(ms) ? std::clamp(ms, 0.0, kMaxModDepthMs) : spinDepthMs_;
  updateModulation();
}

void strev_f::updateModulation() {
  const double rate = std::min(kTankSpinHz, spinLimitHz_);
  modulation_.setIncrement(2.0 * std::numbers::pi * rate / getSampleRate());
  const double limit = std::min(static_cast<double>(tank_[0].modAllpassLength),
                                static_cast<double>(tank_[1].modAllpassLength)) /
                       2.0;
  modulationDepth_ = std::min(spinDepthMs_ * getSampleRate() / 1000.0, limit);
}

void strev_f::mute() {
  revbase_f::mute();
  dcCut_.mute();
  for (auto& line : diffusers_) line.mute();
  for (Branch& branch : tank_) {
    branch.modAllpass.mute();
    branch.firstDelay.mute();
    branch.damping.mute();
    branch.allpass.mute();
    branch.secondDelay.mute();
  }
  tankEnd_ = {};
  modulation_.reset();
}

float strev_f::runBranch(Branch& branch, float input, double modulation) {
  const auto decay = static_cast<float>(decay_);
  float v = allpassStep(
      branch.modAllpass,
      branch.modAllpass.tapfrac(static_cast<double>(branch.modAllpassLength) + modulation), input,
      -kDecayDiffusion1);
  v = branch.firstDelay.process(v);
  v = branch.damping.processd1(v) * decay;
  v = allpassStep(branch.allpass, branch.allpass.tap(branch.allpassLength), v, kDecayDiffusion2);
  return branch.secondDelay.process(v) * decay;
}

void strev_f::processloop2(long count, float* inputL, float* inputR, float* outputL,
                           float* outputR) {
  // The input diffusers lie outside the tank's loop, so they run block-wise on the mono input.
  float* diffused = inputL;
  for (long n = 0; n < count; ++n) diffused[n] = dcCut_.processd1(0.5f * (inputL[n] + inputR[n]));
  for (std::size_t i = 0; i < diffusers_.size(); ++i) {
    diffusers_[i].allpassBlock(diffused, count, kDiffuserCoefficients[i]);
  }
  modulation_.beginBlock(count);
  for (long n = 0; n < count; ++n) {
    const float v = diffused[n];
    const double swing = modulation_.sine() * modulationDepth_;
    modulation_.advance();
    const float endLeft = runBranch(tank_[0], v + tankEnd_[1], swing);
    const float endRight = runBranch(tank_[1], v + tankEnd_[0], -swing);
    tankEnd_ = {undenormal(endLeft), undenormal(endRight)};
  }
  // The taps only read the tank, so they run over the block once it has been written, each as
  // a plain loop over a stretch of its line; the sums are formed in the same order as sample by
  // sample.
  addTaps(tank_, kLeftTaps, leftTapLengths_, outputL, count);
  addTaps(tank_, kRightTaps, rightTapLengths_, outputR, count);
}

}  // namespace fv3
