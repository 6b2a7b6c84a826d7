/*
 * Checks that the tracks and patterns of a work are mirrored into the audio engine and follow
 * later edits, tempo changes and removals. The fixture creates the engine, then a test either
 * opens the work, where the mirroring waits for the pipeline's answer 3, or adds tracks straight
 * through bridge_. Results are read from the engine's ranges in seconds, from the ids written back
 * into the model, or from captured log lines. At 120 BPM 960 ticks last one second, which is the
 * base of the expected numbers.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <thread>

#include "bridge_fixture.h"
#include "event_wait.h"
#include "song_builder.h"
#include "view/edit/audio/pattern_times.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {
namespace {

class AudioBridgeTest : public BridgeTest {
 protected:
  AudioBridgeTest() { bridge_.CreateAudioSdk(); }

  // Both halves of opening the current work, the pipeline answering "released".
  void OpenCurrentWork() {
    SongOpening::instance()->Open();
    Respond(3);
  }

  // The engine's own range of a sung pattern in seconds. A failed lookup is reported with EXPECT,
  // since ASSERT cannot be used in a function that returns a value, and the test goes on with
  // whatever start and end then hold.
  static std::pair<double, double> SingRange(const Pattern& pattern) {
    double start = 0, end = 0;
    EXPECT_TRUE(ContextBridge::getAISingerPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
  static std::pair<double, double> ClipRange(const Pattern& pattern) {
    double start = 0, end = 0;
    EXPECT_TRUE(ContextBridge::getRawAudioPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
};

TEST_F(AudioBridgeTest, OpeningMirrorsEveryTrackAndPatternWithTheEngineIds) {
  const auto first = AddSingTrack(work());
  const auto second = AddSingTrack(work());
  const auto clips = AddAudioTrack(work());
  const auto sung = AddSingPattern(*first, 960, 1920);
  const auto other = AddSingPattern(*second, 0, 480);
  const auto clip = AddAudioPattern(*clips, 960, 960, QString::fromStdString(MakeToneWav("a.wav")));
  first->set_solo(true);
  second->set_mute(true);
  PushStep();
  // The capture has to exist before the opening, because LastMute looks for the mute states logged
  // while the tracks are mirrored.
  LogCapture log;

  OpenCurrentWork();

  ASSERT_EQ(requests_.size(), 2);  // the release, then the rewind's seek
  EXPECT_EQ(requests_.at(0).getType(), WorkRenderingRequestEvent::Release);
  EXPECT_EQ(session_.stack()->count(), 0);
  const int ids[] = {first->audio_track_id(), second->audio_track_id(), clips->audio_track_id()};
  for (int id : ids) EXPECT_GE(id, 0);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_EQ(sung->pattern_id().audio_track_id, ids[0]);
  EXPECT_EQ(other->pattern_id().audio_track_id, ids[1]);
  EXPECT_EQ(clip->pattern_id().audio_track_id, ids[2]);
  EXPECT_GT(sung->pattern_id().audio_pattern_id, 0);
  EXPECT_GT(clip->pattern_id().audio_pattern_id, 0);
  // Ticks 960 to 2880 at 960 ticks a second give 1.0 to 3.0.
  EXPECT_EQ(SingRange(*sung), std::make_pair(1.0, 3.0));
  EXPECT_EQ(ClipRange(*clip), std::make_pair(1.0, 2.0));
  EXPECT_TRUE(clip->is_init_data());
  EXPECT_DOUBLE_EQ(clip->start_time(), 1.0);
  EXPECT_DOUBLE_EQ(clip->dur_time(), 1.0);
  EXPECT_EQ(LastMute(log, ids[0]), false);
  EXPECT_EQ(LastMute(log, ids[1]), true);
  // The clip track has neither flag set; it is silent because the first track is soloed.
  EXPECT_EQ(LastMute(log, ids[2]), true);

  // The parameters are asked for 100 ms later.
  clock_.Advance(AudioBridge::kParamsRequestDelayMs - 1);
  EXPECT_EQ(requests_.size(), 2);
  clock_.Advance(1);
  ASSERT_EQ(requests_.size(), 3);
  EXPECT_EQ(requests_.at(2).getType(), WorkRenderingRequestEvent::Parameter);
}

TEST_F(AudioBridgeTest, SoloAndMuteFollowTheTable) {
  struct Flags {
    bool solo, mute, silent;
  };
  // As soon as one track is soloed, those without solo fall silent. Mute wins over solo on the
  // same track, yet that track still counts as soloed: in the second case both tracks are silent.
  // Without a solo, as in the third case, mute alone decides.
  const QList<QList<Flags>> cases = {
      {{true, false, false}, {false, true, true}, {false, false, true}},
      {{true, true, true}, {false, false, true}},
      {{false, true, true}, {false, false, false}},
      {{true, false, false}, {true, false, false}, {false, false, true}},
  };
  for (const auto& tracks : cases) {
    SCOPED_TRACE(tracks.size());
    while (work().TrackSize() > 0) work().RemoveTrack(0);
    // The model's tracks are removed first and the engine is cleared separately, so that each case
    // starts with both sides empty.
    ContextBridge::Clear();
    QList<std::shared_ptr<Track>> made;
    for (const auto& flags : tracks) {
      const auto track = AddSingTrack(work());
      track->set_solo(flags.solo);
      track->set_mute(flags.mute);
      bridge_.AddTrack(track, false);
      made.append(track);
    }
    // Started after the tracks are added, so the mute states found can only come from
    // ModifySoloOrMute.
    LogCapture log;
    bridge_.ModifySoloOrMute();
    for (int i = 0; i < made.size(); ++i) {
      EXPECT_EQ(LastMute(log, made.at(i)->audio_track_id()), tracks.at(i).silent) << i;
    }
  }
}

TEST_F(AudioBridgeTest, OnlyTheFirstReleasedAnswerMirrorsTheWork) {
  const auto track = AddSingTrack(work());
  SongOpening::instance()->Open();
  PushStep();
  for (int type : {0, 1, 2, 8}) Respond(type);
  // An id of -1 means the track has no counterpart in the engine yet; none of the four other
  // answers may give it one.
  EXPECT_EQ(track->audio_track_id(), -1);
  Respond(3);
  const int id = track->audio_track_id();
  EXPECT_GE(id, 0);
  Respond(3);
  // The step was pushed after Open, so its survival shows that the answers do not empty the undo
  // stack.
  EXPECT_EQ(session_.stack()->count(), 1);
  EXPECT_EQ(track->audio_track_id(), id);
}

// The pipeline runs on its own thread and may answer before the request's sender goes on; an
// answer given while the request is still being sent stands for that.
TEST_F(AudioBridgeTest, AReleasedAnswerThatComesAtOnceMirrorsTheWork) {
  const auto track = AddSingTrack(work());
  // Sender and receiver share a thread, so the slot runs inside the emit and the answer arrives
  // before Open returns. Open must therefore be ready to take an answer before it sends the
  // request.
  QObject::connect(&hub_, &ModelProvider::SnReqRenderingByWorkRendering, &hub_,
                   [this](const WorkRenderingRequestEvent& event) {
                     if (event.getType() == WorkRenderingRequestEvent::Release) Respond(3);
                   });
  SongOpening::instance()->Open();
  EXPECT_GE(track->audio_track_id(), 0);
}

TEST_F(AudioBridgeTest, OpeningAWorkHandsBackWhatTheWorkBeforeItFreed) {
  constexpr int kHandBackWaitMs = 5000;
  AddSingTrack(work());
  // Read before the opening, so memory handed back during it counts as much as memory handed back
  // in the 5 s after it.
  const int returned = bridge_.freed_memory().returned();
  OpenCurrentWork();
  EXPECT_TRUE(ServeEventsUntil([&] { return bridge_.freed_memory().returned() > returned; },
                               kHandBackWaitMs));
}

TEST_F(AudioBridgeTest, ATempoChangeKeepsClipSecondsAndSungTicks) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  const auto clips = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clips, 960, 960, QString::fromStdString(MakeToneWav("a.wav")));
  OpenCurrentWork();
  // Cleared so that the flag found set below can only come from the tempo change.
  sung->set_dirty(false);
  QSignalSpy expand(&bridge_, &AudioBridge::SnModifyPatternToExpand);

  // The tempo halves, so a second is now 480 ticks. The clip keeps its seconds 1.0 to 2.0 and
  // moves to ticks 480 to 960, while the sung pattern keeps its 1920 ticks and grows from 2 s to 4
  // s, which calls for a new synthesis.
  ASSERT_TRUE(work().ModifyTempo(0, 60.0f));
  bridge_.ModifyAllPatternForTempoChanged();

  EXPECT_EQ(clip->real_pos(), 480);
  EXPECT_EQ(clip->real_dur(), 480);
  EXPECT_EQ(clip->play_pos(), 0);
  EXPECT_EQ(clip->play_dur(), 480);
  EXPECT_DOUBLE_EQ(clip->start_time(), 1.0);
  EXPECT_EQ(ClipRange(*clip), std::make_pair(1.0, 2.0));
  ASSERT_EQ(expand.count(), 1);
  // Equals the clip's new position plus its new length, 480 + 480 ticks.
  EXPECT_EQ(expand.at(0).at(0).toInt(), 960);
  EXPECT_EQ(sung->real_pos(), 0);
  EXPECT_TRUE(sung->dirty());
  EXPECT_EQ(SingRange(*sung), std::make_pair(0.0, 4.0));
}

TEST(PatternTimesTest, EachBoundIsConvertedThroughTheTempoMap) {
  TempoMap tempo_map;
  tempo_map.AddTempo(0, 120.0f);
  tempo_map.AddTempo(1920, 60.0f);
  // Tick 1920 lies at 2.0 s and the ticks after it pass at 480 a second. In the second case the
  // real end, 960 + 1920 = 2880, is 2.0 + 960 / 480 = 4.0 s; converting the length alone at the
  // first tempo would give 3.0. The play bounds count from real_pos: 960 + 480 = 1440 is 1.5 s.
  // Ticks below zero go on at the first tempo, so -480 is -0.5 s.
  const struct {
    int real_pos, real_dur, play_pos, play_dur;
    PatternTimes expected;
  } cases[] = {
      {-480, 960, 0, 960, {-0.5, 0.5, -0.5, 0.5}},
      {960, 1920, 480, 960, {1.0, 4.0, 1.5, 3.0}},
      {1920, 480, 0, 480, {2.0, 3.0, 2.0, 3.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.real_pos);
    SingPattern pattern(QString(), c.real_pos, c.real_dur, c.play_pos, c.play_dur);
    const PatternTimes times = PatternTimes::Of(pattern, tempo_map);
    EXPECT_DOUBLE_EQ(times.real_start, c.expected.real_start);
    EXPECT_DOUBLE_EQ(times.real_end, c.expected.real_end);
    EXPECT_DOUBLE_EQ(times.play_start, c.expected.play_start);
    EXPECT_DOUBLE_EQ(times.play_end, c.expected.play_end);
  }
}

TEST_F(AudioBridgeTest, AClipWhoseFileIsGoneLeavesTheEngineAlone) {
  const auto clips = AddAudioTrack(work());
  const auto clip =
      AddAudioPattern(*clips, 0, 960, QString::fromStdString((folder_ / "gone.wav").string()));
  OpenCurrentWork();
  QSignalSpy refreshed(&bridge_, &AudioBridge::RefreshAudioPatternResult);
  bridge_.AddPattern(clip);
  // The refresh is announced even though nothing could be loaded; the spy was made after the
  // opening, so it counts this call alone.
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_FALSE(clip->is_init_data());
  EXPECT_EQ(clip->pattern_id().audio_pattern_id, -1);
}

TEST_F(AudioBridgeTest, TheWaveformOfAClipArrivesOnTheUserInterfaceThread) {
  const auto clips = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clips, 0, 960, QString::fromStdString(MakeToneWav("a.wav")));
  QSignalSpy refreshed(&bridge_, &AudioBridge::RefreshAudioPatternResult);
  OpenCurrentWork();
  EXPECT_EQ(refreshed.count(), 1);
  // The first refresh came with the opening itself; this waits for a second one, which brings the
  // samples.
  ASSERT_TRUE(refreshed.wait(10000));
  EXPECT_TRUE(clip->is_init_wave());
  EXPECT_EQ(clip->sample_rate(), kRate);
  ASSERT_EQ(clip->channels(), 2);
  // One second of samples for each channel, give or take one; the value below is compared with the
  // formula of a 440 Hz sine at half amplitude.
  EXPECT_NEAR(clip->waveform_ref().at(0).size(), kRate, 1);
  constexpr int kFrame = 27;
  EXPECT_NEAR(clip->waveform_ref().at(0).at(kFrame),
              0.5 * std::sin(2 * M_PI * 440 * kFrame / kRate), 1e-4);
}

TEST_F(AudioBridgeTest, RemovingAPatternForgetsItsEngineIds) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  OpenCurrentWork();
  // A copy taken beforehand, as RemovePattern resets the pattern's own ids to -1 and the lookup
  // below still needs the old ones.
  const PatternID ids = sung->pattern_id();
  ASSERT_GT(ids.audio_pattern_id, 0);
  bridge_.RemovePattern(sung);
  EXPECT_EQ(sung->pattern_id().audio_track_id, -1);
  EXPECT_EQ(sung->pattern_id().audio_pattern_id, -1);
  double start = 0, end = 0;
  EXPECT_FALSE(ContextBridge::getAISingerPatternRealRange(ids.audio_track_id, ids.audio_pattern_id,
                                                          start, end));
  // Added again, it gets ids of its own.
  bridge_.AddPattern(sung);
  EXPECT_EQ(sung->pattern_id().audio_track_id, ids.audio_track_id);
  EXPECT_GT(sung->pattern_id().audio_pattern_id, 0);
}

TEST_F(AudioBridgeTest, OnlyEditedVolumeRunsOfTwoTicksOrMoreReachTheEngine) {
  const struct {
    // The pair -1, -1 stands for no edit at all: the loop's tick >= 0 test then ends it before the
    // first write. One tick, 100 to 100, makes no run, while the 480 ticks from 100 to 579 make
    // exactly one.
    int first, last;  // ticks holding 0.5, the rest unedited
    const char* logged;
  } cases[] = {{-1, -1, "Volume size 0"}, {100, 100, "Volume size 0"}, {100, 579, "Volume size 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    const auto singing = AddSingTrack(work());
    const auto sung = AddSingPattern(*singing, 0, 1920);
    for (int tick = c.first; tick >= 0 && tick <= c.last; ++tick) {
      sung->SetCurveValue(CurveType::kVolume, tick, 0.5f);
    }
    bridge_.AddTrack(singing, false);
    LogCapture log;
    bridge_.AddPattern(sung);
    EXPECT_TRUE(log.Contains(google::GLOG_INFO, c.logged));
  }
}

TEST_F(AudioBridgeTest, CurvesWrittenWithAMovedOrPastedSegmentCarryTheVolumeToTheEngine) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  OpenCurrentWork();
  // 960 ticks of halved volume from tick 960: the second second of the song, gains 100 to 199.
  const auto segment = sung->curves()->Window(0, 960);
  QList<float>& volume = segment->Curve(static_cast<int>(CurveType::kVolume));
  std::fill(volume.begin(), volume.end(), 0.5f);
  LogCapture log;
  session_.edits().SetCurves(sung, segment, 960);
  ProcessEvents();
  const PatternID& ids = sung->pattern_id();
  // The engine takes 100 gains a second, so tick 960, at 1.0 s, is index 100, and 960 ticks fill
  // 100 gains.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO,
                           "SetVolumeCurve, track id " + std::to_string(ids.audio_track_id) +
                               ", pattern id " + std::to_string(ids.audio_pattern_id) +
                               ", index 100, curve size 100"));
}

TEST_F(AudioBridgeTest, ANewOutputRateMarksEverySungPatternForSynthesis) {
  const auto singing = AddSingTrack(work());
  const auto sung = AddSingPattern(*singing, 0, 1920);
  sung->set_dirty(false);
  std::thread engine_thread([] { ContextBridge::onSampleRateChanged(); });
  // After the join the callback has surely returned, so a flag still unset means that the change
  // waits in this thread's event queue.
  engine_thread.join();
  EXPECT_FALSE(sung->dirty());  // handed to this thread, not written from the engine's
  ProcessEvents();
  EXPECT_TRUE(sung->dirty());
}

TEST_F(AudioBridgeTest, CreatingTheEngineTwiceKeepsTheFirstAndDestroyingEndsIt) {
  EXPECT_TRUE(ContextBridge::exist());
  EXPECT_TRUE(bridge_.CreateAudioSdk());
  bridge_.DestroyAudioSdk();
  EXPECT_FALSE(ContextBridge::exist());
  // No engine is left at this point; a second call must simply return.
  bridge_.DestroyAudioSdk();
}

TEST_F(AudioBridgeTest, WithoutAnOutputDeviceTheEngineCannotBeCreated) {
  // The fixture's engine has to go first, since CreateAudioSdk answers true while one exists and
  // would never get as far as the devices.
  bridge_.DestroyAudioSdk();
  devices().setDevices({}, 0);
  EXPECT_FALSE(bridge_.CreateAudioSdk());
}

}  // namespace
}  // namespace cantiva::test
