/*
 * Feeds one stereo block to a fresh meter and compares its RMS and absolute peak on each side with
 * values worked out by hand.
 */
#include "audio/level_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One block: the left channel's samples (the right one holds half of each), and its levels.
struct MeterCase {
  std::vector<float> left;
  float rms;
  float peak;
};

class LevelMeterTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(LevelMeterTest, CountsEverySampleOfABlockOfAnyLength) {
  const MeterCase& meterCase = GetParam();
  const int frames = static_cast<int>(meterCase.left.size());
  juce::AudioBuffer<float> block(2, frames);
  for (int f = 0; f < frames; ++f) {
    block.setSample(0, f, meterCase.left[static_cast<size_t>(f)]);
    block.setSample(1, f, meterCase.left[static_cast<size_t>(f)] * 0.5f);
  }
  audio::LevelMeter meter;
  meter.addBlock(block);
  EXPECT_FLOAT_EQ(meter.rms().left, meterCase.rms);
  EXPECT_FLOAT_EQ(meter.rms().right, meterCase.rms * 0.5f);
  EXPECT_FLOAT_EQ(meter.peak().left, meterCase.peak);
  EXPECT_FLOAT_EQ(meter.peak().right, meterCase.peak * 0.5f);
}

// For 3 and -4 the mean square is (9 + 16) / 2 = 12.5, and the peak is the magnitude 4. In the
// five-frame block the -5 comes last: leaving it out would give 1 for both levels instead of
// sqrt(29 / 5) and 5.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LevelMeterTest,
    ::testing::Values(
        MeterCase{{3.0f, -4.0f}, std::sqrt(12.5f), 4.0f},
        MeterCase{{1.0f, 1.0f, 1.0f, 1.0f, -5.0f}, std::sqrt(5.8f), 5.0f},
        MeterCase{{0.0f, 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f}, std::sqrt(4.0f / 7.0f), 2.0f},
        MeterCase{{0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f}, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<MeterCase>& info) {
      // GoogleTest needs distinct names within a suite, so each block must have its own length.
      return "Frames" + std::to_string(info.param.left.size());
    });

}  // namespace
