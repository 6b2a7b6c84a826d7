/*
 * Checks the transport: how seeking, playing, stopping and looping move the playhead, the engine
 * and the requests to the rendering pipeline together. Tests call control_ directly, play the
 * pipeline's part with Respond, and call ContextBridge's handlers in place of the plugin host and
 * the engine. Handlers called from another thread take effect only after ProcessEvents. Playback
 * advances by rendered frames and idle time by clock_, so timing does not hang on the real clock.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <thread>

#include "bridge_fixture.h"
#include "song_builder.h"

namespace cantiva::test {
namespace {

// The song is 20 s long (19200 ticks at 120 BPM).
class AudioControlTest : public BridgeTest {
 protected:
  static constexpr int kSongTicks = 19200;
  static constexpr double kSongSeconds = 20.0;

  AudioControlTest() {
    startEngine();
    work().set_duration(kSongTicks);
    work().set_is_loop(false);
  }

  const WorkRenderingRequestEvent& LastRequest() const { return requests_.last(); }
  double Position() const { return control_.cur_play_time(); }
};

TEST_F(AudioControlTest, SeeksLandInsideTheSongAndReachTheEngineAndThePipeline) {
  // Targets outside the song are clamped to its ends, 0 and 20 s. The clamped value must reach the
  // playhead, the engine and the request alike, the engine within one sample.
  const struct {
    double requested, lands;
  } cases[] = {{-3.0, 0.0}, {1e9, kSongSeconds}, {5.0, 5.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    QSignalSpy moved(&control_, &AudioControl::PosChanged);
    control_.Seek(c.requested, false);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(Position(), c.lands);
    EXPECT_DOUBLE_EQ(control_.last_play_time(), c.lands);
    EXPECT_NEAR(ContextBridge::getCurrentTime(), c.lands, 1.0 / kRate);
    ASSERT_FALSE(requests_.isEmpty());
    EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::SeekPos);
    EXPECT_DOUBLE_EQ(LastRequest().getParameter().value("play_pos").toDouble(), c.lands);
  }
}

TEST_F(AudioControlTest, AHostThatPlaysBlocksSeeksThatAreNotForced) {
  ContextBridge::connected_state_callback_handler_(true);
  ContextBridge::play_callback_handler_();
  EXPECT_FALSE(control_.can_operate());
  control_.Seek(5.0, false);
  EXPECT_DOUBLE_EQ(Position(), 0.0);
  // A refused seek sends nothing to the pipeline either; only the forced one moves the playhead.
  EXPECT_TRUE(requests_.isEmpty());
  control_.Seek(5.0, true);
  EXPECT_DOUBLE_EQ(Position(), 5.0);
  EXPECT_TRUE(control_.CanPlay());
  ContextBridge::stop_callback_handler_();
  EXPECT_TRUE(control_.can_operate());
}

TEST_F(AudioControlTest, PlayParameterInterruptAndExportRequestsCarryTheirTypeAndParameters) {
  QSignalSpy play_state(&control_, &AudioControl::PlayStateChanged);
  control_.TryPlay();
  ASSERT_EQ(requests_.size(), 1);
  EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::Singing);
  EXPECT_FALSE(LastRequest().getParameter().value("export_audio").isValid());
  EXPECT_TRUE(control_.is_playing());
  EXPECT_FALSE(control_.can_operate());
  // Answer 0 leaves the transport locked; it takes answer 1 to end a play request and answer 8 to
  // end a parameter request.
  Respond(0);
  EXPECT_FALSE(control_.can_operate());
  Respond(1);
  EXPECT_TRUE(control_.can_operate());
  control_.TryPlay();
  // The second TryPlay finds the play flag already set, so the state is announced once.
  EXPECT_EQ(play_state.count(), 1);

  control_.TryGetParams(false);
  EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::Parameter);
  EXPECT_FALSE(control_.can_operate());
  Respond(8);
  EXPECT_TRUE(control_.can_operate());

  control_.TryShutDown();
  EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::Shutdown);
  EXPECT_EQ(LastRequest().getParameter().value("wr_error_code").toInt(), 1);

  control_.TryRender();
  EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::Singing);
  EXPECT_TRUE(LastRequest().getParameter().value("export_audio").toBool());
  // An export request does not lock the transport, unlike the play and parameter requests above,
  // although it has the same Singing type as play.
  EXPECT_TRUE(control_.can_operate());
}

TEST_F(AudioControlTest, StopRewindsAndClearsThePlayFlagEvenWhileTheRequestWaits) {
  control_.Seek(5.0, false);
  control_.TryPlay();
  control_.Play();
  // The play request is still unanswered, so this shows the locked state in which Stop has to work
  // all the same.
  ASSERT_FALSE(control_.can_operate());
  // Created after playback began, so the single change counted is the one made by Stop.
  QSignalSpy play_state(&control_, &AudioControl::PlayStateChanged);
  control_.Stop();
  EXPECT_FALSE(control_.IsSdkPlayIng());
  EXPECT_DOUBLE_EQ(Position(), 0.0);
  EXPECT_NEAR(ContextBridge::getCurrentTime(), 0.0, 1.0 / kRate);
  EXPECT_EQ(LastRequest().getType(), WorkRenderingRequestEvent::SeekPos);
  EXPECT_DOUBLE_EQ(LastRequest().getParameter().value("play_pos").toDouble(), 0.0);
  ASSERT_EQ(play_state.count(), 1);
  EXPECT_FALSE(play_state.at(0).at(0).toBool());
}

TEST_F(AudioControlTest, ALoopOfTwoSecondsWrapsAtTwoSecondsOfTheDevicesClock) {
  work().set_loop_start(0);
  work().set_loop_end(1920);
  control_.SetLoopOpen(true);
  control_.Seek(1.0, false);
  control_.TryPlay();  // the wrap must not wait for the pipeline's answer
  control_.Play();
  double furthest = 0;
  const int frames = RenderUntil(
      [&] {
        // A position lower than the furthest one seen can only mean the wrap. The limit of two
        // seconds of frames ends the test if it never comes.
        if (Position() < furthest) return true;
        furthest = Position();
        return false;
      },
      2 * kRate);
  // Playback began at 1.0 s, so the device's time at the wrap is that plus the rendered frames:
  // about one second of frames must pass to reach the loop end at tick 1920, 2.0 s.
  const double device_seconds = 1.0 + static_cast<double>(frames) / kRate;
  EXPECT_GE(device_seconds, 2.0);
  EXPECT_LE(device_seconds, 2.0 + 2.0 * kBlock / kRate);
  // The last position seen before the wrap was within a block of the loop end.
  EXPECT_GT(furthest, 2.0 - 2.0 * kBlock / kRate);
  EXPECT_LT(ContextBridge::getCurrentTime(), 2.0 * kBlock / kRate);
  EXPECT_TRUE(control_.need_loop());
}

TEST_F(AudioControlTest, PlayingFromBeyondTheLoopRunsOnPastIt) {
  work().set_loop_start(0);
  work().set_loop_end(1920);
  control_.SetLoopOpen(true);
  // The loop ends at 2.0 s, so a start at 3.0 s lies beyond it. One second of frames then leads to
  // about 4.0 s; a wrap would leave the position under 2.0.
  control_.Seek(3.0, false);
  EXPECT_FALSE(control_.need_loop());
  control_.Play();
  RenderUntil([] { return false; }, kRate);
  EXPECT_GT(Position(), 3.9);
}

TEST_F(AudioControlTest, PassingTheLastNoteWithTheLoopClosedForcesAPause) {
  control_.set_need_finish(true);
  control_.set_max_play_time(0.5);
  QSignalSpy paused(&control_, &AudioControl::ForcePause);
  control_.Play();
  RenderUntil([&] { return paused.count() > 0; }, kRate);
  ASSERT_EQ(paused.count(), 1);
  EXPECT_GT(Position(), 0.5);
  // The end is noticed when a position past it is reported, so an overshoot of up to two blocks is
  // allowed.
  EXPECT_LT(Position(), 0.5 + 2.0 * kBlock / kRate);
}

TEST_F(AudioControlTest, TheEngineMayPlayUnlessAnUnsungFragmentLiesUnderThePlayhead) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 960, 9600);  // starts at 1 s
  pattern->PushFragmentInfo(1, 0.0, 1.0, true);
  // Fragment times count from the pattern's start at 1 s: the sung one covers 1.0 to 2.0 s and the
  // unsung one 3.0 to 4.0 s of the song. Both ends of the unsung one block, so 3.0 and 4.0 fail
  // and 4.01 passes, and the gap at 2.5 s holds nothing to wait for.
  pattern->PushFragmentInfo(2, 2.0, 3.0, false);
  const struct {
    double playhead;
    bool can_play;
  } cases[] = {{0.5, true},  {1.5, true},  {2.5, true}, {3.0, false},
               {3.5, false}, {4.0, false}, {4.01, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playhead);
    control_.set_cur_play_time(c.playhead);
    EXPECT_EQ(control_.CanPlay(), c.can_play);
  }
  control_.set_cur_play_time(3.5);
  ContextBridge::connected_state_callback_handler_(true);
  ContextBridge::play_callback_handler_();
  // The playhead is still over the unsung fragment, but a playing host overrides that check.
  EXPECT_TRUE(control_.CanPlay());
}

TEST_F(AudioControlTest, TheMetronomeGetsEveryTempoAndTimeSignatureInSeconds) {
  ASSERT_TRUE(work().AddTempo(1920, 60.0f));
  LogCapture log;
  control_.TempoChanged();
  // Tick 1920 becomes 2.0 s because the 120 BPM before it still applies up to there.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO,
                           "SetSongTempos: [0.000000, 120.000000], [2.000000, 60.000000]"));
}

TEST_F(AudioControlTest, MeteringEndsFourSecondsAfterPlaybackStopped) {
  QSignalSpy play_state(&control_, &AudioControl::PlayStateChanged);
  QSignalSpy levels(&control_, &AudioControl::RmsChanged);
  control_.set_play(true);
  // Repeating the same state must not announce it again.
  control_.set_play(true);
  EXPECT_EQ(play_state.count(), 1);
  std::thread([] { ContextBridge::mRMSHandler(7, 0.25f, 0.5f); }).join();
  ProcessEvents();
  ASSERT_EQ(levels.count(), 1);
  EXPECT_EQ(levels.at(0).at(0).toInt(), 7);

  control_.set_play(false);
  clock_.Advance(AudioControl::kIdleMeteringMs - 1);
  EXPECT_TRUE(control_.is_rms());
  clock_.Advance(1);
  EXPECT_FALSE(control_.is_rms());
  // The handler stays callable after the idle time, but its levels are dropped, so the count
  // remains at one.
  ContextBridge::mRMSHandler(7, 0.25f, 0.5f);
  ProcessEvents();
  EXPECT_EQ(levels.count(), 1);
}

TEST_F(AudioControlTest, TheHostsSeekMovesThePlayheadOnTheUserInterfaceThread) {
  QSignalSpy status(&control_, &AudioControl::VSTStatusChanged);
  std::thread([] {
    ContextBridge::connected_state_callback_handler_(true);
    ContextBridge::play_callback_handler_();
    ContextBridge::seek_callback_handler_(6.0);
  }).join();
  // The other thread has finished, yet the playhead stands still until this thread serves its
  // events.
  EXPECT_DOUBLE_EQ(Position(), 0.0);
  ProcessEvents();
  EXPECT_DOUBLE_EQ(Position(), 6.0);
  ASSERT_EQ(status.count(), 2);
  EXPECT_FALSE(status.at(0).at(0).toBool());
  EXPECT_TRUE(status.at(1).at(0).toBool());
}

TEST_F(AudioControlTest, AMidiDeviceChangeOpensOneDeviceDialogAtATime) {
  int dialogs = 0;
  QDialog* shown = nullptr;
  control_.set_device_dialog_opener([&](std::function<void()> closed) {
    ++dialogs;
    shown = new QDialog();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    // The control learns of the closing only through this callback; until it is called, further
    // device changes open no dialog.
    QObject::connect(shown, &QDialog::finished, shown, std::move(closed));
    shown->show();
  });
  QSignalSpy paused(&control_, &AudioControl::ForcePause);
  ContextBridge::mMidiDeviceHandler();
  ProcessEvents();
  ContextBridge::mMidiDeviceHandler();
  ProcessEvents();
  EXPECT_EQ(dialogs, 1);
  // The change that came while the dialog was open causes no second pause either.
  EXPECT_EQ(paused.count(), 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  shown->reject();
  ProcessEvents();
  ContextBridge::mMidiDeviceHandler();
  ProcessEvents();
  EXPECT_EQ(dialogs, 2);
  shown->reject();
  // Runs the pending deletions of the dialogs, which delete themselves on close, before the test
  // ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AudioControlTest, ReleaseKeepsOnlyThePluginLinksHandlers) {
  control_.Release();
  EXPECT_FALSE(ContextBridge::mPlayProgressHandler);
  EXPECT_FALSE(ContextBridge::mRMSHandler);
  EXPECT_FALSE(ContextBridge::midi_message_handler_);
  EXPECT_FALSE(ContextBridge::mMidiDeviceHandler);
  // The host link has to outlast the release, so its handlers stay set while those for progress,
  // levels and MIDI are emptied.
  EXPECT_TRUE(ContextBridge::connected_state_callback_handler_);
  EXPECT_TRUE(ContextBridge::seek_callback_handler_);
}

}  // namespace
}  // namespace cantiva::test
