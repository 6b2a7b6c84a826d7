#include <gtest/gtest.h>

#include <span>

#include "audio/ai/fragment.h"
#include "bridge_fixture.h"
#include "signal_measures.h"
#include "song_builder.h"
#include "view/edit/session/song_opening.h"
#include "wav_bytes.h"

namespace cantiva::test {
namespace {

// A song with one sung pattern at 1 s, opened into the engine; the hub's singing request is
// answered by a scripted pipeline that hands the engine half a second of sung audio at the
// pattern's start and then unblocks.
class PlaybackTest : public BridgeTest {
 protected:
  static constexpr double kSungSeconds = 0.5;

  PlaybackTest() {
    bridge_.CreateAudioSdk();
    work().set_duration(19200);
    const auto track = AddSingTrack(work());
    pattern_ = AddSingPattern(*track, 960, 1920, {{0, 480, 60}});
    SongOpening::instance()->Open();
    Respond(3);
    QObject::connect(&hub_, &ModelProvider::SnReqRenderingByWorkRendering, &hub_,
                     [this](const WorkRenderingRequestEvent& event) {
                       if (event.getType() == WorkRenderingRequestEvent::Singing) Sing();
                     });
  }

  // Each play asks for singing again; the engine gets the fragment once.
  void Sing() {
    if (fragment_id_ > 0) {
      Respond(1);
      return;
    }
    const auto wav =
        MakeWavBytes(Sine(440.0, kRate, static_cast<int>(kRate * kSungSeconds)), kRate);
    const auto fragment = std::make_shared<audio::Fragment>(wav.data(), wav.size(), 0.0,
                                                            kSungSeconds, 0, 0, 0, 0, kRate);
    const PatternID& ids = pattern_->pattern_id();
    fragment_id_ =
        ContextBridge::AddAISingerFragment(ids.audio_track_id, ids.audio_pattern_id, fragment);
    pattern_->PushFragmentInfo(1, 0.0, kSungSeconds, true);
    Respond(1);
  }

  // Plays the song from its start and returns the RMS of the left channel over the middle of
  // the sung half second.
  double SungLevel() {
    control_.Seek(0.0, false);
    control_.TryPlay();
    control_.Seek(0.0, false);
    control_.Play();
    constexpr int kFrames = kRate * 3 / 2;
    devices().startTap(kFrames);
    EXPECT_EQ(render(kFrames), kFrames);
    control_.Pause();
    const std::vector<float> left = devices().tap(0);
    for (int w = 0; w < 30; ++w)
      fprintf(stderr, "%.3f ",
              Rms(std::span<const float>(left).subspan(w * kRate / 20, kRate / 20)));
    fprintf(stderr, " first=%ld\n", (long)FirstNonZero(std::span<const float>(left)));
    return Rms(std::span<const float>(left).subspan(kRate + kRate / 10, kRate / 4));
  }

  std::shared_ptr<SingPattern> pattern_;
  long fragment_id_ = -1;
};

TEST_F(PlaybackTest, TheSungFragmentIsHeardAtThePatternsPosition) {
  pattern_->PushFragmentInfo(1, 0.0, kSungSeconds, false);
  control_.set_cur_play_time(1.2);
  EXPECT_FALSE(control_.CanPlay());
  control_.Seek(0.0, false);
  control_.TryPlay();
  ASSERT_GT(fragment_id_, 0);
  EXPECT_TRUE(control_.can_operate());
  EXPECT_TRUE(control_.CanPlay());
  control_.set_cur_play_time(1.2);
  EXPECT_TRUE(control_.CanPlay());
  control_.Seek(0.0, false);
  control_.Play();
  constexpr int kFrames = 2 * kRate;
  devices().startTap(kFrames);
  ASSERT_EQ(render(kFrames), kFrames);
  const std::vector<float> left = devices().tap(0);
  ASSERT_EQ(left.size(), static_cast<size_t>(kFrames));
  const std::span<const float> all(left);
  EXPECT_EQ(Peak(all.subspan(0, kRate - kBlock)), 0.0f);
  EXPECT_GT(Rms(all.subspan(kRate + kRate / 10, kRate / 4)), 0.05);
  EXPECT_EQ(Peak(all.subspan(kRate * 3 / 2 + kBlock, kRate / 2 - kBlock)), 0.0f);
  EXPECT_NEAR(FirstNonZero(all), kRate, kBlock);
}

// The song keeps volumes in decibels: -6.02 dB is half the amplitude, for a track and for the
// master alike.
TEST_F(PlaybackTest, MinusSixDecibelsPlaysAtHalfTheLevel) {
  const auto track = work().GetTrackByIndex(0);
  track->set_volume(0.0f);
  bridge_.ModifyVolumeAndPan(track);
  work().master().set_volume(0.0f);
  bridge_.ModifyMasterVolume();
  const double full = SungLevel();
  ASSERT_GT(full, 0.05);

  track->set_volume(-6.02f);
  bridge_.ModifyVolumeAndPan(track);
  EXPECT_NEAR(SungLevel() / full, 0.5, 0.005);

  track->set_volume(0.0f);
  bridge_.ModifyVolumeAndPan(track);
  work().master().set_volume(-6.02f);
  bridge_.ModifyMasterVolume();
  EXPECT_NEAR(SungLevel() / full, 0.5, 0.005);
}

}  // namespace
}  // namespace cantiva::test
