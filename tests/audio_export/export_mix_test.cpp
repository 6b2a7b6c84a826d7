#include <gtest/gtest.h>

#include <cmath>

#include "audio/peak_limiter.h"
#include "audio/peak_limiter_node.h"
#include "export_fixture.h"
#include "wav_bytes.h"
#include "wav_reader.h"

namespace cantiva::test {
namespace {

constexpr double kLsb = 1.0 / 32768.0;

// A clip of one second, its left and right gains on the way to the master.
struct ClipMix {
  std::vector<float> samples;  // interleaved stereo
  float left;
  float right;
};

TEST_F(ExportTest, WavOfAClipSongIsThePannedLimitedSumOfItsClips) {
  // Loud enough together that the limiter has work to do.
  const std::vector<ClipMix> mixes = {
      {Sine(440.0, kRate, kRate, 0.8f, 2), 1.0f, 0.5f},         // pan -5
      {Sine(660.0, kRate, kRate, 0.7f, 2), 0.9f * 0.7f, 0.9f},  // pan +3, volume 0.9
  };
  const int left = clipTrack(clip("a.wav", mixes[0].samples, 2), 0.0, 1.0);
  const int right = clipTrack(clip("b.wav", mixes[1].samples, 2), 0.0, 1.0);
  ContextBridge::setRawAudioPanorama(left, -5.0f);
  ContextBridge::setRawAudioPanorama(right, 3.0f);
  ContextBridge::setRawAudioUserVolume(right, 0.9f);
  ContextBridge::PeakLimiterSwitch(true);

  const auto target = folder_ / "mix.wav";
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 1.0));
  ASSERT_TRUE(waitForEnd());
  const WavContents wav = ReadWav(target);
  ASSERT_EQ(wav.bits, 16);
  const size_t frames = wav.frames();
  ASSERT_EQ(frames, 174u * 256);

  for (int channel = 0; channel < 2; ++channel) {
    std::vector<float> expected(frames, 0.0f);
    for (const ClipMix& mix : mixes) {
      const float gain = channel == 0 ? mix.left : mix.right;
      for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
        expected[i] += gain * mix.samples[2 * i + channel];
      }
    }
    PeakLimiter limiter(audio::PeakLimiterNode::kAttackMs, audio::PeakLimiterNode::kReleaseMs,
                        audio::PeakLimiterNode::kThreshold, 1, kRate);
    limiter.applyLimiter_E(expected.data(), expected.data(), static_cast<int>(frames));

    const std::vector<float> written = wav.channel(channel);
    size_t worst = 0;
    double worstError = 0.0;
    for (size_t i = 0; i < frames; ++i) {
      const double error = std::abs(written[i] - expected[i]);
      if (error > worstError) {
        worstError = error;
        worst = i;
      }
    }
    EXPECT_LE(worstError, kLsb) << "channel " << channel << " frame " << worst;
  }
}

}  // namespace
}  // namespace cantiva::test
