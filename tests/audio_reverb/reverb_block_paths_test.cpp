// The block-wise data paths of the building blocks compute what their per-sample forms compute.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "delay_f.h"
#include "fv3_common.h"
#include "iir_1st_f.h"
#include "sine_lfo.h"

namespace cantiva::test {
namespace {

std::vector<float> Ramp(long frames, float start) {
  std::vector<float> values(static_cast<std::size_t>(frames));
  for (long i = 0; i < frames; ++i) values[i] = start + static_cast<float>(i);
  return values;
}

TEST(Undenormal, BothFormsKeepNormalValuesAndZeroTheRest) {
  const float kMin = std::numeric_limits<float>::min();
  const float kMax = std::numeric_limits<float>::max();
  const struct {
    float in;
    float out;
  } cases[] = {
      {1.5f, 1.5f},
      {-2.0f, -2.0f},
      {kMin, kMin},
      {-kMax, -kMax},
      {kMin / 2, 0.0f},
      {-std::numeric_limits<float>::denorm_min(), 0.0f},
      {std::numeric_limits<float>::infinity(), 0.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {-0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    for (const float out : {fv3::undenormal(c.in), fv3::undenormalMasked(c.in)}) {
      EXPECT_EQ(out, c.out) << c.in;
      EXPECT_FALSE(std::signbit(out) && out == 0.0f) << c.in;
    }
  }
}

// A block written at once and read back in pieces gives, sample for sample, what tap() gives
// after each single write, also when the block wraps around the end of the storage.
TEST(DelayLine, BlockTapsMatchTapsAfterEachWrite) {
  constexpr long kCapacity = 40;
  constexpr long kBlock = 24;
  fv3::delay_f blockLine(kCapacity, kBlock);
  fv3::delay_f sampleLine(kCapacity, kBlock);
  for (int round = 0; round < 5; ++round) {
    const std::vector<float> block = Ramp(kBlock, 100.0f * round + 1);
    blockLine.writeBlock(block.data(), kBlock);
    std::vector<std::vector<float>> expected;
    for (float x : block) {
      sampleLine.write(x);
      std::vector<float> taps;
      for (long lag : {1L, 7L, kCapacity}) taps.push_back(sampleLine.tap(lag));
      expected.push_back(taps);
    }
    int column = 0;
    for (long lag : {1L, 7L, kCapacity}) {
      std::vector<float> got(kBlock);
      blockLine.forEachTapPiece(lag, kBlock, [&](long offset, long start, long count) {
        for (long j = 0; j < count; ++j) got[offset + j] = blockLine.data()[start + j];
      });
      for (long i = 0; i < kBlock; ++i) {
        EXPECT_EQ(got[i], expected[i][column]) << "round " << round << " lag " << lag << " i " << i;
      }
      ++column;
    }
  }
}

// The block all-pass works in pieces no longer than its delay; its output and its state match
// the per-sample section for delays shorter and longer than the block.
TEST(AllpassSection, BlockMatchesSampleBySample) {
  for (long delay : {1L, 5L, 37L, 64L}) {
    fv3::allpass_f blockwise(64);
    fv3::allpass_f samplewise(64);
    for (auto* section : {&blockwise, &samplewise}) {
      section->setsize(delay);
      section->setfeedback(0.6);
    }
    for (int round = 0; round < 4; ++round) {
      std::vector<float> block = Ramp(50, static_cast<float>(round));
      std::vector<float> expected = block;
      for (float& x : expected) x = samplewise.process(x);
      blockwise.processBlock(block.data(), static_cast<long>(block.size()));
      EXPECT_EQ(block, expected) << "delay " << delay << " round " << round;
    }
  }
}

// The block comb reads and writes in pieces no longer than its delay; its sums and its state
// match the per-sample comb for delays shorter and longer than the pieces and the block.
TEST(CombSection, BlockMatchesSampleBySample) {
  constexpr float kGain = 0.25f;
  for (long delay : {1L, 5L, 300L}) {
    fv3::comb_f blockwise(400);
    fv3::comb_f samplewise(400);
    for (auto* comb : {&blockwise, &samplewise}) {
      comb->setsize(delay);
      comb->setfeedback(0.7);
      comb->setdamp(0.3);
    }
    for (int round = 0; round < 3; ++round) {
      const std::vector<float> input = Ramp(700, static_cast<float>(round));
      std::vector<float> expected(input.size(), 1.0f);
      for (std::size_t i = 0; i < input.size(); ++i) {
        expected[i] += samplewise.process(input[i] * kGain);
      }
      std::vector<float> sums(input.size(), 1.0f);
      blockwise.processBlock(input.data(), kGain, sums.data(), static_cast<long>(input.size()));
      EXPECT_EQ(sums, expected) << "delay " << delay << " round " << round;
    }
  }
}

TEST(FilterBank, EachLaneFiltersLikeItsSection) {
  fv3::iir_1st_f low;
  fv3::iir_1st_f high;
  low.setLSF_BW(300, 2.0, 48000);
  high.setHSF_BW(5000, 0.5, 48000);
  fv3::iir_1st_bank_f<2> bank;
  bank.setLane(0, low);
  bank.setLane(1, high);
  for (float x : {1.0f, -0.5f, 0.25f, 0.0f, 0.75f}) {
    std::array<float, 2> lanes{x, -x};
    bank.process(lanes);
    EXPECT_EQ(lanes[0], low.processd1(x));
    EXPECT_EQ(lanes[1], high.processd1(-x));
  }
}

// The rotated pair stays on sin and cos of the running phase across many blocks.
TEST(SineLfo, FollowsSineAndCosineOfThePhase) {
  fv3::sine_lfo lfo;
  const double increment = 2.0 * 3.141592653589793 * 3.7 / 48000.0;
  lfo.setIncrement(increment);
  long n = 0;
  double worst = 0.0;
  for (int block = 0; block < 400; ++block) {
    lfo.beginBlock(512);
    for (int i = 0; i < 512; ++i, ++n) {
      const double phase = static_cast<double>(n) * increment;
      worst = std::max({worst, std::abs(lfo.sine() - std::sin(phase)),
                        std::abs(lfo.cosine() - std::cos(phase))});
      lfo.advance();
    }
  }
  EXPECT_LT(worst, 1e-9);
  lfo.reset();
  lfo.beginBlock(1);
  EXPECT_EQ(lfo.sine(), 0.0);
  EXPECT_EQ(lfo.cosine(), 1.0);
}

}  // namespace
}  // namespace cantiva::test
