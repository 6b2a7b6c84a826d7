/*
 * Renders tones through the engine and measures each output channel to check routing, muting and
 * volumes; pitch clamping is read from the log instead. The shared source has its tone on the left
 * only, so swapped or blended channels would show as sound on the right. Clip tests start the beat
 * before they render, while the piano test plays without it. File duration is checked on its own,
 * with no engine created.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "audio_fixtures.h"
#include "engine_fixture.h"
#include "log_capture.h"
#include "signal_measures.h"

namespace cantiva::test {
namespace {

constexpr int kRate = 48000;

class EngineMixTest : public EngineTest {
 protected:
  EngineMixTest() {
    // Left channel a tone, right channel silent: shows which output each channel reaches.
    leftTone_ = MakeToneFile(folder_.path(), {"left.wav", 2, kRate, 1.0, {440.0, 0.0}, ""});
    startEngine();
  }
  // The tap starts before the render so that it records these frames. A failed ASSERT leaves only
  // this function, not the test.
  static void play(int frames) {
    devices().startTap(frames);
    ASSERT_EQ(render(frames), frames);
  }

  FixtureFolder folder_;
  std::filesystem::path leftTone_;
};

TEST_F(EngineMixTest, ThePianosLeftChannelReachesTheLeftOutput) {
  ASSERT_TRUE(ContextBridge::LoadPitch(ReadBytes(leftTone_), 60));
  ContextBridge::PlayPitch(60);
  play(4800);
  EXPECT_GT(Rms(devices().tap(0)), 0.05);
  EXPECT_EQ(Peak(devices().tap(1)), 0.0f);
}

TEST_F(EngineMixTest, AClipTracksLeftChannelReachesTheLeftOutput) {
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 0, 1, 0, 1, leftTone_.string()), 0);
  ContextBridge::startBeat();
  play(4800);
  EXPECT_GT(Rms(devices().tap(0)), 0.05);
  EXPECT_EQ(Peak(devices().tap(1)), 0.0f);
}

TEST_F(EngineMixTest, AMutedTrackIsSilentButKeepsMetering) {
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 0, 1, 0, 1, leftTone_.string()), 0);
  ASSERT_GE(ContextBridge::addTrack(audio::kAISingerNodeType), 0);
  std::atomic<int> clipReports{0};
  ContextBridge::mRMSHandler = [&](int id, float, float) {
    if (id == clips) ++clipReports;
  };
  // Searched among the singing tracks first, then found among the audio tracks.
  ContextBridge::setTrackMute(clips, true);
  ContextBridge::startBeat();
  play(4800);
  EXPECT_EQ(Peak(devices().tap(0)), 0.0f);
  EXPECT_GT(clipReports.load(), 0);
  ContextBridge::setTrackMute(clips, false);
  // The clip is 48000 frames long and only 9600 have been rendered after this call, so silence
  // here could not come from the clip ending.
  play(4800);
  EXPECT_GT(Rms(devices().tap(0)), 0.05);
}

TEST_F(EngineMixTest, VolumesReachTheirNodesAndIdsOfTheOtherKindAreRefused) {
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 0, 1, 0, 1, leftTone_.string()), 0);
  LogCapture log;
  // The id belongs to a clip track, so the singing volume is refused; had the 0 been applied, the
  // full level below would not exceed 0.05.
  ContextBridge::SetAISingerUserVolume(clips, 0.0f);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Could not found node " + std::to_string(clips)));
  ContextBridge::SetPresetReverbSwitch(-1, true);
  ContextBridge::startBeat();
  play(4800);
  const double full = Rms(devices().tap(0));
  EXPECT_GT(full, 0.05);
  ContextBridge::setRawAudioUserVolume(clips, 0.5f);
  play(4800);
  // The tolerance is 5% of the full level: a full level of 0.2 would accept 0.09 to 0.11.
  EXPECT_NEAR(Rms(devices().tap(0)), full / 2, full * 0.05);
  ContextBridge::setMasterVolume(0.0f);
  play(4800);
  EXPECT_EQ(Peak(devices().tap(0)), 0.0f);
}

struct PitchCase {
  float requested;
  const char* reaches;
};

class PitchClampTest : public EngineTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchClampTest, ShiftsAreClampedToSixSemitones) {
  startEngine();
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  LogCapture log;
  // Pattern 7 was never added, so the check rests on the logged pitch and not on sound.
  ContextBridge::SetRawAudioPatternPitch(clips, 7, GetParam().requested);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, std::string(", pitch ") + GetParam().reaches))
      << GetParam().requested;
}

// 9.5 and -7 are cut to 6 and -6, while 2.5 lies within the range and passes unchanged.
INSTANTIATE_TEST_SUITE_P(Shifts, PitchClampTest,
                         ::testing::Values(PitchCase{9.5f, "6"}, PitchCase{-7.0f, "-6"},
                                           PitchCase{2.5f, "2.5"}));

TEST(AudioFileDurationTest, ReadsTheDurationAndChannelsOrGivesZero) {
  FixtureFolder folder;
  const auto tone = MakeToneFile(folder.path(), {"three.wav", 3, 44100, 2.5, {440.0}, ""});
  int channels = 0;
  EXPECT_NEAR(ContextBridge::GetAudioFileDuration(tone.string(), &channels), 2.5, 1e-3);
  EXPECT_EQ(channels, 3);
  EXPECT_NEAR(ContextBridge::GetAudioFileDuration(tone.string(), nullptr), 2.5, 1e-3);
  const auto text = folder / "notes.txt";
  std::ofstream(text) << "not audio";
  // Preset to a count the file could not supply: finding 7 again shows that a failed read leaves
  // the caller's variable alone.
  channels = 7;
  EXPECT_EQ(ContextBridge::GetAudioFileDuration(text.string(), &channels), 0.0);
  EXPECT_EQ(channels, 7);
  EXPECT_TRUE(ContextBridge::StartMediaPlayer(text.string()));
}

}  // namespace
}  // namespace cantiva::test
