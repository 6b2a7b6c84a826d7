/*
 * Checks the sound of an export rather than its handling. One test rebuilds the expected mix by
 * hand, with clip samples times gains, summed and limited, and compares it with the written file
 * sample by sample. The other exports the same song twice with live playback in between and
 * demands identical samples, so state left in the reverb would be heard as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/ai/fragment.h"
#include "audio/peak_limiter.h"
#include "audio/peak_limiter_node.h"
#include "export_fixture.h"
#include "wav_bytes.h"
#include "wav_reader.h"

namespace cantiva::test {
namespace {

// One step of a 16-bit sample, the most that rounding to the file's depth may cost.
constexpr double kLsb = 1.0 / 32768.0;
constexpr int kHallReverb = 0;
constexpr float kWetDb = -6.0f;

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
  // Panning lowers only the opposite side: -5 gives the right channel 1 - 5/10 = 0.5, and +3 gives
  // the left one 0.7, times the volume 0.9. The peaks can then add up to 0.8 + 0.63 * 0.7 = 1.241
  // on the left and 0.4 + 0.63 = 1.03 on the right.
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
  ASSERT_EQ(frames, static_cast<size_t>(kRate));

  for (int channel = 0; channel < 2; ++channel) {
    std::vector<float> expected(frames, 0.0f);
    for (const ClipMix& mix : mixes) {
      const float gain = channel == 0 ? mix.left : mix.right;
      for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
        expected[i] += gain * mix.samples[2 * i + channel];
      }
    }
    // A new limiter for each channel starts without history and sees one channel only. It takes
    // the whole second in one call, so a render that lost limiter state between its blocks would
    // differ from it.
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

// Live output that ran through a singing track's reverb leaves no tail and no modulation phase
// in a later export: the same song exports to the same samples.
TEST_F(ExportTest, AReverbExportsTheSameAfterLiveOutputRanThroughIt) {
  const std::vector<unsigned char> tone =
      MakeWavBytes(Sine(440.0, kRate, kRate, 0.5f, 2), kRate, 2);
  const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
  const long pattern = ContextBridge::addAISingerPattern(singing, 0.0, 1.0, 0.0, 1.0);
  ASSERT_GE(ContextBridge::AddAISingerFragment(
                singing, pattern,
                std::make_shared<audio::Fragment>(tone.data(), tone.size(), 0.0, 1.0, 0.0, 0.0, 1.0,
                                                  1.0, kRate)),
            0);
  ContextBridge::InitPresetReverbParams(singing, kHallReverb, kWetDb);
  ContextBridge::SetPresetReverbSwitch(singing, true);

  std::vector<WavContents> exports;
  for (const char* name : {"first.wav", "after_live.wav"}) {
    const auto target = folder_ / name;
    ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, 2, kRate, 16, 0.0, 1.0));
    // The first pass waits for one end in total and the second for two, as the reports are not
    // cleared in between.
    const int ended = static_cast<int>(exports.size()) + 1;
    ASSERT_TRUE(WaitUntil([&] { return ends() == ended; }));
    exports.push_back(ReadWav(target));
    // Half a second of the sung tone through the reverb, live.
    ContextBridge::seek(0.0);
    // The live run after the first export is the one that matters: it fills the reverb with sound
    // before the second export begins.
    ContextBridge::startBeat();
    render(kRate / 2);
    ContextBridge::stopBeat();
  }
  ASSERT_EQ(exports[0].frames(), exports[1].frames());
  // Two empty files would also compare as equal.
  ASSERT_GT(exports[0].frames(), 0u);
  double largest = 0.0;
  for (size_t i = 0; i < exports[0].interleaved.size(); ++i) {
    largest =
        std::max<double>(largest, std::abs(exports[0].interleaved[i] - exports[1].interleaved[i]));
  }
  // Exact equality is intended; even a faint tail or a shifted modulation phase would change some
  // samples.
  EXPECT_EQ(largest, 0.0);
}

}  // namespace
}  // namespace cantiva::test
