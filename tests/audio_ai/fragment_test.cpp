#include "audio/ai/fragment.h"

#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(short_one->data()[0], 1.0f);
  EXPECT_FLOAT_EQ(short_one->data()[2047], 1.0f);

  const auto long_one = ConstantFragment(2049);
  ASSERT_EQ(long_one->frames(), 2049);
  EXPECT_FLOAT_EQ(long_one->data()[0], 0.0f);
  EXPECT_FLOAT_EQ(long_one->data()[1], 1.0f / 2048 * 2048.0f / 2048);
  EXPECT_FLOAT_EQ(long_one->data()[2048], 1.0f / 2048);

  const auto ramped = ConstantFragment(10000);
  EXPECT_FLOAT_EQ(ramped->data()[1024], 0.5f);
  EXPECT_FLOAT_EQ(ramped->data()[5000], 1.0f);
  EXPECT_FLOAT_EQ(ramped->data()[10000 - 1024], 0.5f);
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
  EXPECT_FLOAT_EQ(fragment.data()[20000], 1.0f);
  EXPECT_FLOAT_EQ(fragment.data()[30000], 0.0f);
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
