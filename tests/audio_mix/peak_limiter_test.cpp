/*
 * Exercises the look-ahead limiter on its own, with 20 ms attack and release and a threshold of
 * 0.98. Output comes late so that the gain can fall before a peak leaves the delay line. The
 * central check feeds noise to both the limiter and ReferenceLimit, a plain model of the same
 * steps, and demands identical floats. Other tests cover derived values, steady and single peaks,
 * both buffer layouts and the limits of the setters.
 */
#include "audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
// 20 ms at 44100 Hz: 0.02 * 44100 = 882 samples.
constexpr int kLookahead = 882;

PeakLimiter MasterLimiter(int channels = 1) { return PeakLimiter(20, 20, 0.98f, channels, kRate); }

// Takes the samples by value, so the caller's input survives for comparison. The length is passed
// as a frame count, which fits one channel only. The limiter keeps its state between calls.
std::vector<float> Limit(PeakLimiter& limiter, std::vector<float> samples) {
  limiter.applyLimiter_E_I(samples.data(), static_cast<int>(samples.size()));
  return samples;
}

TEST(PeakLimiter, DerivesItsLookaheadAndCoefficientsFromRateAndTimes) {
  const PeakLimiter limiter = MasterLimiter();
  EXPECT_EQ(limiter.getLimiterDelay(), kLookahead);
  // This is 0.1^(1/883): a gap in the gain shrinks to a tenth over the look-ahead plus one step.
  EXPECT_FLOAT_EQ(limiter.getAttackCoeff(), 0.9973957f);
  EXPECT_FLOAT_EQ(limiter.getReleaseCoeff(), 0.9973957f);
  EXPECT_EQ(limiter.getLimiterSampleRate(), kRate);
  EXPECT_FLOAT_EQ(limiter.getLimiterThreshold(), 0.98f);
  EXPECT_FLOAT_EQ(limiter.getLimiterMaxGainReduction(), 0.0f);
}

TEST(PeakLimiter, ASignalNeverAboveTheThresholdComesOutExactlyLookaheadLate) {
  PeakLimiter limiter = MasterLimiter();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> quiet(-0.98f, 0.98f);
  std::vector<float> input(5000);
  for (float& sample : input) sample = quiet(random);
  const std::vector<float> output = Limit(limiter, input);
  for (int i = 0; i < kLookahead; ++i) ASSERT_EQ(output[i], 0.0f) << i;
  for (std::size_t i = kLookahead; i < output.size(); ++i) {
    // Exact equality holds only if the gain stays at precisely 1 throughout.
    ASSERT_EQ(output[i], input[i - kLookahead]) << i;
  }
}

TEST(PeakLimiter, AConstantTwoSettlesAtTheThreshold) {
  PeakLimiter limiter = MasterLimiter();
  const std::vector<float> output = Limit(limiter, std::vector<float>(20000, 2.0f));
  EXPECT_NEAR(output.back(), 0.98f, 1e-5f);
  // The reduction is in decibels: 20 * log10(2 / 0.98) is about 6.196.
  EXPECT_NEAR(limiter.getLimiterMaxGainReduction(), 6.196f, 0.01f);
  for (float sample : output) ASSERT_LE(std::fabs(sample), 0.98f);
}

TEST(PeakLimiter, ASinglePeakIsCaughtAheadAndTheGainRecoversAfterIt) {
  PeakLimiter limiter = MasterLimiter();
  std::vector<float> input(1000, 0.5f);
  input.resize(12000, 0.5f);
  input[1000] = 1.0f;
  const std::vector<float> output = Limit(limiter, input);
  // The peak at input 1000 leaves at 1882. It must be lowered to the threshold, yet not far below
  // it.
  EXPECT_LE(output[1000 + kLookahead], 0.98f);
  EXPECT_GT(output[1000 + kLookahead], 0.9f);
  // The gain starts to fall as soon as the peak enters the window...
  EXPECT_LT(output[1000 + kLookahead - 10], 0.5f);
  // ...and has recovered long after it left.
  EXPECT_NEAR(output.back(), 0.5f, 1e-4f);
}

// The limiting steps with the window maximum found by scanning the whole window.
std::vector<float> ReferenceLimit(const std::vector<float>& input, int lookahead, float threshold,
                                  float attackCoeff, float releaseCoeff) {
  // One longer than the delay, so that it spans both the sample about to leave and the newest one.
  std::deque<float> window(static_cast<std::size_t>(lookahead) + 1, 0.0f);
  std::deque<float> delay(static_cast<std::size_t>(lookahead), 0.0f);
  float gain = 1.0f, aim = 1.0f;
  std::vector<float> output;
  for (float sample : input) {
    window.pop_front();
    // Quiet samples count as the threshold, so the peak never falls below it and the target gain
    // never exceeds 1.
    window.push_back(std::max(threshold, std::fabs(sample)));
    const float peak = *std::max_element(window.begin(), window.end());
    const float target = peak > threshold ? threshold / peak : 1.0f;
    // The attack covers 90% of the way to its aim within the look-ahead, so the aim lies below the
    // target. From gain 1 to target 0.49 it is (0.49 - 0.1) / 0.9 = 0.433, and 0.1 * 1 + 0.9 *
    // 0.433 gives 0.49. Keeping the smaller aim stops the fall from slowing as the gain drops.
    aim = target < gain ? std::min(aim, (gain * -0.1f + target) * 1.1111112f) : target;
    if (gain > aim) {
      // The aim lies beyond the target, so the gain is held at the target once it gets there.
      gain = std::max((gain - aim) * attackCoeff + aim, target);
    } else {
      gain = (gain - aim) * releaseCoeff + aim;
    }
    // The clamp catches whatever rounding leaves just over the threshold.
    output.push_back(std::clamp(delay.front() * gain, -threshold, threshold));
    delay.pop_front();
    delay.push_back(sample);
  }
  return output;
}

TEST(PeakLimiter, TheSectionedRingFindsExactlyTheWindowMaximum) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> loud(-3.0f, 3.0f);
  std::uniform_int_distribution<int> burst(0, 40);
  std::vector<float> input(30000);
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Bursts of loud samples between stretches of quiet ones exercise every section path.
    input[i] = burst(random) == 0 ? loud(random) : 0.1f * loud(random);
  }
  // These rates give look-aheads of 882, 441 and 160 samples. The limiter is created at the
  // highest, as its rate can only be lowered from there.
  for (const int rate : {kRate, 22050, 8000}) {
    PeakLimiter limiter(20, 20, 0.98f, 1, kRate);
    ASSERT_EQ(limiter.setLimiterSampleRate(rate), 0);
    const std::vector<float> expected =
        ReferenceLimit(input, limiter.getLimiterDelay(), 0.98f, limiter.getAttackCoeff(),
                       limiter.getReleaseCoeff());
    // The floats must match exactly, so reordering the arithmetic in ReferenceLimit can break this
    // even where the maths is equivalent.
    EXPECT_EQ(Limit(limiter, input), expected) << rate;
  }
}

// Two separate limiters are needed, since each call changes the delay and gain state.
TEST(PeakLimiter, PlanarAndInterleavedFormsLimitAlike) {
  PeakLimiter planar = MasterLimiter(2);
  PeakLimiter interleaved = MasterLimiter(2);
  std::vector<float> left(3000), right(3000), frames;
  for (int i = 0; i < 3000; ++i) {
    left[i] = 1.5f * std::sin(0.01f * i);
    right[i] = (i % 700 == 0) ? 2.5f : 0.3f;
    frames.push_back(left[i]);
    frames.push_back(right[i]);
  }
  std::vector<float> outLeft(3000), outRight(3000), outFrames(frames.size());
  const float* in[2] = {left.data(), right.data()};
  float* out[2] = {outLeft.data(), outRight.data()};
  planar.applyLimiter(in, out, 3000);
  interleaved.applyLimiter_E(frames.data(), outFrames.data(), 3000);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(outLeft[i], outFrames[2 * i]) << i;
    ASSERT_EQ(outRight[i], outFrames[2 * i + 1]) << i;
  }
}

TEST(PeakLimiter, SettersRefuseWhatTheArraysCannotHold) {
  struct Case {
    const char* name;
    int (*apply)(PeakLimiter&);
    int result;
    int lookahead;
  };
  // Room is fixed at creation, here for 882 samples and one channel. 48000 Hz would need 960 and
  // 30 ms would need 1323, so both are refused, while 40 Hz leaves less than one sample. A refusal
  // returns -98 and keeps the old look-ahead. Release does not affect the look-ahead.
  const Case cases[] = {
      {"rate above creation", [](PeakLimiter& l) { return l.setLimiterSampleRate(48000); }, -98,
       882},
      {"half the rate", [](PeakLimiter& l) { return l.setLimiterSampleRate(22050); }, 0, 441},
      {"rate too low for a look-ahead", [](PeakLimiter& l) { return l.setLimiterSampleRate(40); },
       -98, 882},
      {"longer attack", [](PeakLimiter& l) { return l.setLimiterAttack(30); }, -98, 882},
      {"shorter attack", [](PeakLimiter& l) { return l.setLimiterAttack(10); }, 0, 441},
      {"more channels", [](PeakLimiter& l) { return l.setLimiterNChannels(2); }, -98, 882},
      {"release", [](PeakLimiter& l) { return l.setLimiterRelease(100); }, 0, 882},
  };
  for (const Case& c : cases) {
    // A fresh limiter for each case, so that an accepted change does not carry over into the next.
    PeakLimiter limiter = MasterLimiter();
    EXPECT_EQ(c.apply(limiter), c.result) << c.name;
    EXPECT_EQ(limiter.getLimiterDelay(), c.lookahead) << c.name;
  }
}

// The second call finds nothing left to free and must still report 0.
TEST(PeakLimiter, DestroyingTwiceIsSafe) {
  PeakLimiter limiter = MasterLimiter();
  EXPECT_EQ(limiter.destroyLimiter(), 0);
  EXPECT_EQ(limiter.destroyLimiter(), 0);
}

}  // namespace
