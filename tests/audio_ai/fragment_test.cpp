/*
 * Builds fragments from WAV bytes made in memory and checks the samples and positions they end up
 * with. Helpers make constants or sines, wrap them as a file and hand them to a constructor with
 * start, end and fade times in seconds and a rate. The expected positions are those seconds times
 * the rate. Two ways to the same samples are compared: decoding the given bytes, and playing a
 * 16-bit file where it lies.
 */
#include "audio/ai/fragment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/ai/pcm16_wav.h"
#include "log_capture.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;

// The end time is derived from the frame count, so 4800 frames from second 1.0 end at 1.1 and the
// fragment holds just those frames. The encoded bytes die when this returns, so callers rely on
// the fragment no longer needing them.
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

  // One frame past the limit brings both ramps at once: each sample is scaled by i / 2048 from the
  // front and (frames - i) / 2048 from the back, neither above 1. Sample 1 gets 1/2048 times
  // 2048/2048, and the last one, 2048, gets 1 times 1/2048.
  const auto long_one = ConstantFragment(2049);
  ASSERT_EQ(long_one->frames(), 2049);
  EXPECT_FLOAT_EQ(long_one->sample(0), 0.0f);
  EXPECT_FLOAT_EQ(long_one->sample(1), 1.0f / 2048 * 2048.0f / 2048);
  EXPECT_FLOAT_EQ(long_one->sample(2048), 1.0f / 2048);

  // Here the ramps no longer overlap. 1024 frames from either side the factor is 1024 / 2048 =
  // 0.5, and frame 5000 lies outside both.
  const auto ramped = ConstantFragment(10000);
  EXPECT_FLOAT_EQ(ramped->sample(1024), 0.5f);
  EXPECT_FLOAT_EQ(ramped->sample(5000), 1.0f);
  EXPECT_FLOAT_EQ(ramped->sample(10000 - 1024), 0.5f);
}

TEST(Fragment, HoldsExactlyItsDurationPaddedWithSilenceAndPositionsInSamples) {
  // Half a second of audio goes into a fragment one second long, so frames 24000 to 47999 are
  // padding.
  const auto bytes = cantiva::test::MakeWavBytes(std::vector<float>(24000, 1.0f), kRate);
  const audio::Fragment fragment(bytes.data(), bytes.size(), 0.5, 1.5, 0.5, 0.55, 1.45, 1.5, kRate);
  EXPECT_EQ(fragment.frames(), 48000);
  EXPECT_EQ(fragment.start(), 24000);
  EXPECT_EQ(fragment.end(), 72000);
  // Positions count from time zero, so 0.55 s is 26400, while sample() takes an index from the
  // fragment's own first frame.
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
  // The stride of 37 ends at 32759, so 32767 is added by hand to have both extremes of the range.
  for (int k = -32768; k < 32768; k += 37) sixteen_bit.push_back(static_cast<float>(k) / 32768);
  sixteen_bit.push_back(32767.0f / 32768);
  const std::vector<float> sine = cantiva::test::Sine(440.0, kRate, 2000, 0.3f);
  // A tolerance of 0 demands the exact float back, even for a constant of 3.0, well over full
  // scale. The sine may be off by one step, its 0.3 peak divided by 32767.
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

// 16-bit levels of a sine at `amplitude`, as the service sings at its own rate.
std::vector<std::int16_t> SineLevels(int rate, int frames, double amplitude) {
  std::vector<std::int16_t> levels;
  // Scaling by 32767 and not 32768 keeps a peak of 1.0 within int16.
  for (float value : cantiva::test::Sine(330.0, rate, frames, static_cast<float>(amplitude))) {
    levels.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
  }
  return levels;
}

std::shared_ptr<const std::string> Shared(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

// A 16-bit file at the fragment's rate is played where it lies: exactly its levels over 32768,
// cut at the fragment's length; one too short for it is decoded and padded with silence.
TEST(Fragment, A16BitFileAtItsRatePlaysItsOwnLevels) {
  const std::vector<std::int16_t> levels = SineLevels(kRate, 2000, 0.8);
  const auto file = Shared(audio::MakePcm16Wav(levels.data(), levels.size(), kRate));
  struct Case {
    int frames;
    int heard;
  };
  // At 2040 frames the last 40 are padding and must be exactly 0. All lengths stay under the edge
  // ramp limit, so the levels compare unscaled.
  for (const Case c : {Case{2000, 2000}, Case{1500, 1500}, Case{2040, 2000}}) {
    const audio::Fragment fragment(file, 0.0, static_cast<double>(c.frames) / kRate, 0, 0, 0, 0,
                                   kRate);
    ASSERT_EQ(fragment.frames(), c.frames);
    for (int i = 0; i < c.frames; ++i) {
      const float expected = i < c.heard ? static_cast<float>(levels[i]) / 32768 : 0.0f;
      ASSERT_EQ(fragment.sample(i), expected) << c.frames << " frames, sample " << i;
    }
  }
}

// The form to keep in place of the service's audio gives the fragment the engine would have
// decoded from the service's own bytes: sample for sample at a peak from half of full scale up
// and for silence, within half a 16-bit step below.
TEST(Fragment, TheFormPlayableInPlaceHoldsTheSamplesDecodedFromTheServicesAudio) {
  const double start = 0.5;
  const double end = 1.4;
  for (const double peak : {0.8, 0.3, 0.0}) {
    // One second of source at 44100 covers the 0.9 s asked for, which is 43200 frames at 48000, so
    // no padding is involved.
    const std::vector<std::int16_t> levels = SineLevels(44100, 44100, peak);
    const auto service = Shared(audio::MakePcm16Wav(levels.data(), levels.size(), 44100));
    std::string playable = audio::Fragment::PlayableInPlace(*service, end - start, kRate);
    ASSERT_FALSE(playable.empty()) << peak;
    ASSERT_TRUE(audio::FindPcm16Samples(playable, kRate)) << peak;
    const audio::Fragment decoded(service, start, end, 0.5, 0.6, 1.3, 1.4, kRate);
    const audio::Fragment in_place(Shared(std::move(playable)), start, end, 0.5, 0.6, 1.3, 1.4,
                                   kRate);
    ASSERT_EQ(in_place.frames(), decoded.frames()) << peak;
    EXPECT_EQ(in_place.start(), decoded.start());
    EXPECT_EQ(in_place.end(), decoded.end());
    const double tolerance = peak < 0.5 && peak > 0.0 ? 0.5 / 32768 : 0.0;
    for (std::int64_t i = 0; i < decoded.frames(); ++i) {
      ASSERT_LE(std::abs(in_place.sample(i) - decoded.sample(i)), tolerance) << peak << ", " << i;
    }
  }
}

TEST(Fragment, AudioWithNoExactFormToPlayInPlaceIsLeftAsItIs) {
  cantiva::test::LogCapture capture;
  const std::vector<std::int16_t> loud = SineLevels(44100, 4410, 0.8);
  const std::vector<std::int16_t> loud_at_rate = SineLevels(kRate, 4800, 0.8);
  // Beyond full scale once resampled.
  std::vector<std::int16_t> square;
  for (int i = 0; i < 4410; ++i) square.push_back((i / 20) % 2 ? 32767 : -32768);
  struct Case {
    const char* name;
    std::string encoded;
    int rate;
  };
  // An empty result means there is no other form to keep. That covers a file that can already be
  // played in place as well as ones that cannot be converted.
  const Case cases[] = {
      {"16 bits at the rate already",
       audio::MakePcm16Wav(loud_at_rate.data(), loud_at_rate.size(), kRate), kRate},
      {"beyond full scale", audio::MakePcm16Wav(square.data(), square.size(), 44100), kRate},
      {"undecodable", std::string(100, '\7'), kRate},
      {"no rate", audio::MakePcm16Wav(loud.data(), loud.size(), 44100), 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(audio::Fragment::PlayableInPlace(c.encoded, 0.1, c.rate).empty()) << c.name;
  }
}

TEST(Fragment, UndecodableBytesGiveASilentFragment) {
  cantiva::test::LogCapture capture;
  const std::vector<std::uint8_t> junk(100, 7);
  // The times ask for a second of audio, yet a failed decode leaves the length at 0 and puts the
  // end at the start.
  const audio::Fragment fragment(junk.data(), junk.size(), 1.0, 2.0, 0, 0, 0, 0, kRate);
  EXPECT_EQ(fragment.frames(), 0);
  EXPECT_EQ(fragment.end(), fragment.start());
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Open failed"));
}

TEST(Fragment, IdsComeFromACounterAndSurviveARebuildAtAnotherRate) {
  const auto first = ConstantFragment(4800, 1.0);
  const auto second = ConstantFragment(4800, 1.0);
  EXPECT_NE(first->id(), second->id());
  // Times are kept and sample positions worked out again: 0.1 s from second 1.0 is 4800 frames at
  // 48000 and 4410 at 44100.
  const auto rebuilt = first->rebuiltAt(44100);
  EXPECT_EQ(rebuilt->id(), first->id());
  EXPECT_EQ(rebuilt->sampleRate(), 44100);
  EXPECT_EQ(rebuilt->start(), 44100);
  EXPECT_EQ(rebuilt->frames(), 4410);
}

}  // namespace
