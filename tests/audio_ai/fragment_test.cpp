#include "audio/ai/fragment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "log_capture.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;

std::shared_ptr<audio::Fragment> ConstantFragment(int frames, double start = 0.0) {
  const auto bytes = cantiva::test::MakeWavBytes(std::vector<float>(frames, 1.0f), kRate);
  return std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), start,
                                           start + static_cast<double>(frames) / kRate, 0, 0, 0, 0,
                                           kRate);
}

TEST(Fragment, OnlyFragmentsLongerThan2048SamplesGetEdgeRamps) {
  const auto short_one = ConstantFragment(2048);
  ASSERT_EQ(short_one->frames(), 2048);
  EXPECT_FLOAT_EQ(short_one->sample(0), 1.0f);
  EXPECT_FLOAT_EQ(short_one->sample(2047), 1.0f);

  const auto long_one = ConstantFragment(2049);
  ASSERT_EQ(long_one->frames(), 2049);
  EXPECT_FLOAT_EQ(long_one->sample(0), 0.0f);
  EXPECT_FLOAT_EQ(long_one->sample(1), 1.0f / 2048 * 2048.0f / 2048);
  EXPECT_FLOAT_EQ(long_one->sample(2048), 1.0f / 2048);

  const auto ramped = ConstantFragment(10000);
  EXPECT_FLOAT_EQ(ramped->sample(1024), 0.5f);
  EXPECT_FLOAT_EQ(ramped->sample(5000), 1.0f);
  EXPECT_FLOAT_EQ(ramped->sample(10000 - 1024), 0.5f);
}

TEST(Fragment, HoldsExactlyItsDurationPaddedWithSilenceAndPositionsInSamples) {
  const auto bytes = cantiva::test::MakeWavBytes(std::vector<float>(24000, 1.0f), kRate);
  const audio::Fragment fragment(bytes.data(), bytes.size(), 0.5, 1.5, 0.5, 0.55, 1.45, 1.5, kRate);
  EXPECT_EQ(fragment.frames(), 48000);
  EXPECT_EQ(fragment.start(), 24000);
  EXPECT_EQ(fragment.end(), 72000);
  EXPECT_EQ(fragment.fade_start1(), 24000);
  EXPECT_EQ(fragment.fade_end1(), 26400);
  EXPECT_EQ(fragment.fade_start2(), 69600);
  EXPECT_EQ(fragment.fade_end2(), 72000);
  EXPECT_FLOAT_EQ(fragment.sample(20000), 1.0f);
  EXPECT_FLOAT_EQ(fragment.sample(30000), 0.0f);
}

// Samples are kept in 16 bits on a step of the fragment's own: the service's 16-bit audio at its
// own rate and constants come back exactly, anything else within the step of its peak.
TEST(Fragment, KeepsItsSamplesWithin16BitPrecisionOfItsPeak) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    double tolerance;
  };
  std::vector<float> sixteen_bit;
  for (int k = -32768; k < 32768; k += 37) sixteen_bit.push_back(static_cast<float>(k) / 32768);
  sixteen_bit.push_back(32767.0f / 32768);
  const std::vector<float> sine = cantiva::test::Sine(440.0, kRate, 2000, 0.3f);
  const Case cases[] = {
      {"16-bit audio", sixteen_bit, 0.0},
      {"loud constant", std::vector<float>(100, 3.0f), 0.0},
      {"quiet sine", sine, 0.3 / 32767},
      {"silence", std::vector<float>(100, 0.0f), 0.0},
  };
  for (const Case& c : cases) {
    const auto bytes = cantiva::test::MakeWavBytes(c.samples, kRate);
    const double seconds = static_cast<double>(c.samples.size()) / kRate;
    // Short enough that no edge ramp applies.
    ASSERT_LE(c.samples.size(), static_cast<size_t>(audio::Fragment::kEdgeRampFrames)) << c.name;
    const audio::Fragment fragment(bytes.data(), bytes.size(), 0.0, seconds, 0, 0, 0, 0, kRate);
    ASSERT_EQ(fragment.frames(), static_cast<int64_t>(c.samples.size())) << c.name;
    double worst = 0.0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
      worst = std::max(
          worst,
          std::abs(static_cast<double>(fragment.sample(static_cast<int64_t>(i))) - c.samples[i]));
    }
    EXPECT_LE(worst, c.tolerance) << c.name;
  }
}

TEST(Fragment, UndecodableBytesGiveASilentFragment) {
  cantiva::test::LogCapture capture;
  const std::vector<std::uint8_t> junk(100, 7);
  const audio::Fragment fragment(junk.data(), junk.size(), 1.0, 2.0, 0, 0, 0, 0, kRate);
  EXPECT_EQ(fragment.frames(), 0);
  EXPECT_EQ(fragment.end(), fragment.start());
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Open failed"));
}

TEST(Fragment, IdsComeFromACounterAndSurviveARebuildAtAnotherRate) {
  const auto first = ConstantFragment(4800, 1.0);
  const auto second = ConstantFragment(4800, 1.0);
  EXPECT_NE(first->id(), second->id());
  const auto rebuilt = first->rebuiltAt(44100);
  EXPECT_EQ(rebuilt->id(), first->id());
  EXPECT_EQ(rebuilt->sampleRate(), 44100);
  EXPECT_EQ(rebuilt->start(), 44100);
  EXPECT_EQ(rebuilt->frames(), 4410);
}

}  // namespace
