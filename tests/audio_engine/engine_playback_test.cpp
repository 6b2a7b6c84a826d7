#include <gtest/gtest.h>

#include <span>

#include "allocation_counter.h"
#include "audio/ai/fragment.h"
#include "audio_fixtures.h"
#include "engine_fixture.h"
#include "signal_measures.h"

namespace cantiva::test {
namespace {

constexpr int kRate = 48000;
constexpr int kRamp = audio::Fragment::kEdgeRampFrames;

int frameAt(double seconds) { return static_cast<int>(seconds * kRate); }

class EnginePlaybackTest : public EngineTest {
 protected:
  EnginePlaybackTest() {
    tone_ = MakeToneFile(folder_.path(), {"tone.wav", 2, kRate, 1.0, {440.0}, ""});
    toneBytes_ = ReadBytes(tone_);
  }

  // A sung fragment of the tone, `seconds` long from `start` after the pattern's real start.
  std::shared_ptr<audio::Fragment> fragment(double start, double seconds) const {
    return std::make_shared<audio::Fragment>(toneBytes_.data(), toneBytes_.size(), start,
                                             start + seconds, start, start, start + seconds,
                                             start + seconds, kRate);
  }

  FixtureFolder folder_;
  std::filesystem::path tone_;
  std::vector<unsigned char> toneBytes_;
};

TEST_F(EnginePlaybackTest, PlaysAFragmentAndAClipAtTheirPlacesThroughTheMasterChain) {
  ASSERT_TRUE(ContextBridge::create());
  const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
  const long pattern = ContextBridge::addAISingerPattern(singing, 0.5, 2.0, 0.5, 2.0);
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 1.5, 2.5, 1.5, 2.5, tone_.string()), 0);
  ASSERT_TRUE(ContextBridge::start());
  // The fragment sounds from 0.6 s to 1.1 s of the song.
  ASSERT_GE(ContextBridge::AddAISingerFragment(singing, pattern, fragment(0.1, 0.5)), 0);
  ContextBridge::PeakLimiterSwitch(true);
  ContextBridge::seek(0.0);
  ContextBridge::startBeat();
  devices().startTap(frameAt(2.5));
  ASSERT_EQ(render(frameAt(2.5)), frameAt(2.5));

  for (int channel = 0; channel < 2; ++channel) {
    const std::vector<float> out = devices().tap(channel);
    ASSERT_EQ(out.size(), static_cast<size_t>(frameAt(2.5)));
    const std::span<const float> all(out);
    const auto sung = FirstNonZero(all);
    EXPECT_GT(sung, frameAt(0.6));
    EXPECT_LT(sung, frameAt(0.6) + kRamp);
    EXPECT_GT(Rms(all.subspan(frameAt(0.7), frameAt(0.3))), 0.05);
    // Silence between the two, then the clip.
    const auto gap = all.subspan(frameAt(1.2), frameAt(1.5) - frameAt(1.2));
    EXPECT_EQ(Peak(gap), 0.0f);
    const auto clip = FirstNonZero(all.subspan(frameAt(1.2)));
    EXPECT_GE(clip + frameAt(1.2), frameAt(1.5));
    EXPECT_LT(clip + frameAt(1.2), frameAt(1.5) + kRamp);
    EXPECT_GT(Rms(all.subspan(frameAt(1.7), frameAt(0.5))), 0.05);
    // The limiter holds the mix below full scale.
    EXPECT_LE(Peak(all), 1.0f);
  }
}

TEST_F(EnginePlaybackTest, SeekPutsEverySourceAtTheSameSample) {
  useDevices({44100});
  ASSERT_TRUE(ContextBridge::create());
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  // The clip's first sample lies at 1.5 s: after seek(1.5) the clip sounds at once.
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 1.5, 2.5, 1.5, 2.5, tone_.string()), 0);
  ASSERT_TRUE(ContextBridge::start());
  ContextBridge::seek(1.5);
  EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), 66150.0 / 44100.0);
  ContextBridge::startBeat();
  devices().startTap(4410);
  render(4410);
  const auto first = FirstNonZero(devices().tap(0));
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 64);
  EXPECT_DOUBLE_EQ(ContextBridge::getCurrentTime(), (66150.0 + 4410.0) / 44100.0);
}

TEST_F(EnginePlaybackTest, ATrackAddedWhilePlayingStartsAtTheMasterClock) {
  startEngine();
  ContextBridge::startBeat();
  render(frameAt(1.0));
  const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 1.0, 2.0, 1.0, 2.0, tone_.string()), 0);
  devices().startTap(4800);
  render(4800);
  // At 0 the clip would be a second away; in step with the clock it sounds at once.
  const auto first = FirstNonZero(devices().tap(0));
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 64);
}

// The singing tracks render side by side; one added while they play is heard in step with the
// clock all the same.
TEST_F(EnginePlaybackTest, ASingingTrackAddedWhileOthersPlayStartsAtTheMasterClock) {
  startEngine();
  for (int i = 0; i < 2; ++i) {
    const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
    const long pattern = ContextBridge::addAISingerPattern(singing, 0, 1, 0, 1);
    ASSERT_GE(ContextBridge::AddAISingerFragment(singing, pattern, fragment(0.0, 1.0)), 0);
  }
  ContextBridge::startBeat();
  render(frameAt(1.0));
  const int added = ContextBridge::addTrack(audio::kAISingerNodeType);
  const long pattern = ContextBridge::addAISingerPattern(added, 1.5, 2.5, 1.5, 2.5);
  // Sounds from 1.6 s of the song.
  ASSERT_GE(ContextBridge::AddAISingerFragment(added, pattern, fragment(0.1, 0.5)), 0);
  devices().startTap(frameAt(1.5));
  render(frameAt(1.5));
  const std::vector<float> out = devices().tap(0);
  const std::span<const float> afterOthers = std::span<const float>(out).subspan(frameAt(0.2));
  const auto sung = FirstNonZero(afterOthers) + frameAt(1.2);
  EXPECT_GT(sung, frameAt(1.6));
  EXPECT_LT(sung, frameAt(1.6) + kRamp);
}

// The audio thread and the helpers that render the singing tracks beside it allocate nothing.
TEST_F(EnginePlaybackTest, ThirtyPlayingTracksAllocateNothingOnTheAudioThreads) {
  ASSERT_TRUE(ContextBridge::create());
  std::vector<std::pair<int, long>> sung;
  for (int i = 0; i < 15; ++i) {
    const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
    sung.emplace_back(singing, ContextBridge::addAISingerPattern(singing, 0, 2, 0, 2));
    ContextBridge::InitPresetReverbParams(singing, i % 6, -6.0f);
    ContextBridge::SetPresetReverbSwitch(singing, true);
    const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
    ASSERT_GT(ContextBridge::addRawAudioPattern(clips, 0, 1, 0, 1, tone_.string()), 0);
  }
  ASSERT_TRUE(ContextBridge::start());
  for (const auto& [track, pattern] : sung) {
    ASSERT_GE(ContextBridge::AddAISingerFragment(track, pattern, fragment(0.0, 1.0)), 0);
  }
  ContextBridge::PeakLimiterSwitch(true);
  ContextBridge::startBeat();
  devices().startTap(kRate);
  // The first blocks take the edited lists over.
  render(2048);
  ScopedAllocationCounter allocations(CountedThreads::kThisThreadAndRenderHelpers);
  render(kRate / 2);
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_GT(Rms(devices().tap(1)), 0.01);
}

}  // namespace
}  // namespace cantiva::test
