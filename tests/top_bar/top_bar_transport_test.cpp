/*
 * Checks how the bar's play, stop, loop, metronome and record controls drive the audio transport
 * and follow it back. Two states are kept apart: control_.is_playing() and the play button turn on
 * with the press, while Running() tells whether the engine itself is going. After a press,
 * Unblock() gives the rendering answer that lets the engine start, unless an unsung fragment lies
 * under the playhead; then Deliver() has to report that fragment as sung. Tests that need a track
 * add it before building the bar.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include "song_builder.h"
#include "top_bar_fixture.h"
#include "virtual_midi/virtual_midi_system.h"

namespace cantiva::test {
namespace {

// Ticks in a 4/4 bar: four quarter notes of 480. At 120 BPM a quarter lasts half a second, so one
// bar takes the 2 seconds of kPatternSeconds.
constexpr int kBar = 1920;
// The sung pattern starts at bar 2, two seconds into the song at 120 BPM.
constexpr double kPatternSeconds = 2.0;
// Its one fragment, in seconds from the pattern's start.
constexpr double kFragmentStart = -0.1;
// On the song's clock the fragment runs from 2.0 - 0.1 = 1.9 s to 2.0 + 1.5 = 3.5 s, so it starts
// a little before its pattern.
constexpr double kFragmentEnd = 1.5;
constexpr uint64_t kFragment = 77;

class TopBarTransportTest : public TopBarTest {
 protected:
  TopBarTransportTest() { work().set_duration(16 * kBar); }

  // One singing track whose pattern at bar 2 has one fragment that is not sung yet.
  void AddSungPattern() {
    track_ = AddSingTrack(work());
    pattern_ = AddSingPattern(*track_, kBar, 2 * kBar, {{0, 480, 60, "我"}});
  }
  void MakeBarWithFragment() {
    MakeBar();
    pattern_->PushFragmentInfo(kFragment, kFragmentStart, kFragmentEnd, false);
  }
  QPushButton* play() const { return form().play_or_pause_btn_; }
  void PressSpace() { QTest::keyClick(bar_.get(), Qt::Key_Space); }
  // The latest value signalled for the waiting hint; no signal at all counts as no hint.
  bool Hint() const { return hints_.isEmpty() ? false : hints_.last().at(0).toBool(); }
  bool Running() const { return control_.IsSdkPlayIng(); }

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  QSignalSpy hints_{&control_, &AudioControl::SetRenderStatus};
};

TEST_F(TopBarTransportTest, WithNothingToSingTheEngineStartsAtTheFirstAnswer) {
  MakeBar();
  PressSpace();
  EXPECT_TRUE(play()->isChecked());
  EXPECT_TRUE(control_.is_playing());
  EXPECT_FALSE(Running());
  Unblock();
  EXPECT_TRUE(Running());
  EXPECT_FALSE(Hint());
  ASSERT_EQ(requests_.last().getType(), WorkRenderingRequestEvent::Singing);

  PressSpace();
  EXPECT_FALSE(play()->isChecked());
  EXPECT_FALSE(control_.is_playing());
  EXPECT_FALSE(Running());
}

TEST_F(TopBarTransportTest, SpaceHeldDownTogglesOnce) {
  MakeBar();
  PressSpace();
  // QTest::keyClick cannot mark a key as auto-repeating, so the repeat is sent through Qt's own
  // helper. A second toggle would leave the button unchecked.
  qt_sendShortcutOverrideEvent(bar_.get(), 0, Qt::Key_Space, Qt::NoModifier, " ",
                               /*autorep=*/true);
  EXPECT_TRUE(play()->isChecked());
}

TEST_F(TopBarTransportTest, PlayWaitsWithTheHintUntilTheFragmentUnderThePlayheadIsSung) {
  AddSungPattern();
  MakeBarWithFragment();
  // The playhead goes to 2.5 s, 1.9 s and 3.5 s: both ends of the fragment belong to it.
  const struct {
    const char* where;
    double seconds;
  } cases[] = {{"inside", kPatternSeconds + 0.5},
               {"at its start", kPatternSeconds + kFragmentStart},
               {"exactly at its end", kPatternSeconds + kFragmentEnd}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // The delivery in the previous pass marked the fragment as sung; pushing it again under the
    // same hash makes it unsung for this one.
    pattern_->PushFragmentInfo(kFragment, kFragmentStart, kFragmentEnd, false);
    control_.Seek(c.seconds, false);
    PressSpace();
    Unblock();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Hint());
    EXPECT_TRUE(play()->isChecked());

    Deliver(WorkRenderingResponseEvent::SingingFragmentDone, pattern_, kFragment);
    EXPECT_TRUE(pattern_->GetFragmentsInfo().value(kFragment).success);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(Hint());
    PressSpace();
  }
}

TEST_F(TopBarTransportTest, PlayingIntoAnUnsungFragmentHoldsTheEngineUntilItArrives) {
  AddSungPattern();
  MakeBarWithFragment();
  PressSpace();
  Unblock();
  ASSERT_TRUE(Running());
  EXPECT_FALSE(Hint());
  // The device plays on until the playhead meets the fragment.
  RenderUntil([&] { return !Running(); }, 3 * kRate);
  EXPECT_FALSE(Running());
  // Playback began at 0 s, before the fragment, so the engine ran freely at first. It must stop at
  // 1.9 s or less than 0.1 s later, before the pattern itself begins.
  EXPECT_GE(control_.cur_play_time(), kPatternSeconds + kFragmentStart);
  EXPECT_LT(control_.cur_play_time(), kPatternSeconds);
  EXPECT_TRUE(Hint());
  EXPECT_TRUE(play()->isChecked());
  // Only the engine is held. The transport still counts as playing, so the delivery below resumes
  // it without another press.
  EXPECT_TRUE(control_.is_playing());

  // A fragment of another pattern, or of one that is gone, changes nothing.
  Deliver(WorkRenderingResponseEvent::SingingFragmentDone, pattern_, kFragment + 1);
  EXPECT_FALSE(Running());
  Deliver(WorkRenderingResponseEvent::SingingFragmentDone, pattern_, kFragment);
  EXPECT_TRUE(Running());
  EXPECT_FALSE(Hint());
}

TEST_F(TopBarTransportTest, DuringMidiInputTheGateNeitherStartsNorHolds) {
  AddSungPattern();
  MakeBarWithFragment();
  control_.set_prepare_midi_input(true);
  PressSpace();
  Unblock();
  EXPECT_FALSE(Running());
  EXPECT_FALSE(Hint());
  // Started directly and moved to 2.5 s, inside the unsung fragment, the engine keeps running,
  // where without MIDI input it would be held.
  control_.Play();
  control_.set_cur_play_time(kPatternSeconds + 0.5);
  EXPECT_TRUE(Running());
  control_.set_prepare_midi_input(false);
}

TEST_F(TopBarTransportTest, AFailurePausesAndShowsItsTextAsAnError) {
  MakeBar();
  // The same failure arrives twice, first while stopped and then while running. Both show the
  // toast, and the second also has to pause the engine.
  WorkRenderingResponseEvent failure(WorkRenderingResponseEvent::FailMessage);
  failure.setFailMsg(QStringLiteral("合成失败"));
  emit hub_.SnRepRenderingByWorkRendering(failure);
  EXPECT_FALSE(control_.is_playing());
  EXPECT_FALSE(play()->isChecked());

  PressSpace();
  Unblock();
  ASSERT_TRUE(Running());
  emit hub_.SnRepRenderingByWorkRendering(failure);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(control_.is_playing());
  EXPECT_FALSE(play()->isChecked());
  const QList<TipNotingBar::Tip> expected(2, {"合成失败", ToastMsg::TOAST_ERROR});
  EXPECT_EQ(tips(), expected);
}

TEST_F(TopBarTransportTest, StopReturnsToTheStartOnlyWhilePlaying) {
  MakeBar();
  control_.Seek(3.0, false);
  Click(form().stop_btn_);
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 3.0);

  PressSpace();
  Unblock();
  control_.set_cur_play_time(4.0);
  Click(form().stop_btn_);
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 0.0);
  EXPECT_FALSE(control_.is_playing());
  EXPECT_FALSE(play()->isChecked());
  EXPECT_FALSE(Running());
}

TEST_F(TopBarTransportTest, PlayFromTheLastStartBeginsAtTheLastSeek) {
  MakeBar();
  control_.SetLastPlayOpen(true);
  control_.Seek(3.0, false);
  PressSpace();
  Unblock();
  control_.set_cur_play_time(5.0);
  // The first press pauses at 5 s; the second plays again and jumps back to the last seek, 3 s.
  PressSpace();
  PressSpace();
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 3.0);

  control_.SetLastPlayOpen(false);
  // The transport is still playing from above, so this press pauses. The next one, after the move
  // to 5 s, starts from there without a jump, and the last one pauses.
  PressSpace();
  Unblock();
  control_.set_cur_play_time(5.0);
  PressSpace();
  PressSpace();
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 5.0);
}

TEST_F(TopBarTransportTest, TheTimeFieldsAreLockedWhilePlayingAndTheTempoFollowsItsCount) {
  MakeBar();
  PressSpace();
  EXPECT_FALSE(form().time_control_->isEnabled());
  EXPECT_FALSE(form().beat_control->isEnabled());
  EXPECT_TRUE(form().bpm_edit->isEnabled());
  PressSpace();
  EXPECT_TRUE(form().time_control_->isEnabled());
  EXPECT_TRUE(form().beat_control->isEnabled());
}

TEST_F(TopBarTransportTest, LoopAndMetronomeButtonsSwitchTheTransport) {
  MakeBar();
  Click(form().loop_btn_);
  EXPECT_TRUE(work().is_loop_open());
  control_.SetLoopOpen(false);
  EXPECT_FALSE(form().loop_btn_->isChecked());
  Click(form().metronome_btn);
  EXPECT_TRUE(control_.MetronomeIsOpened());
  Click(form().metronome_btn);
  EXPECT_FALSE(control_.MetronomeIsOpened());
}

TEST_F(TopBarTransportTest, ZeroWithoutARecordingTargetSaysSoAndStaysUnchecked) {
  MakeBar();
  QTest::keyClick(bar_.get(), Qt::Key_0);
  EXPECT_FALSE(form().record_midi_btn_->isChecked());
  EXPECT_FALSE(control_.IsMidiInput());
  const QList<TipNotingBar::Tip> expected = {{"未选择有效录制轨道", ToastMsg::TOAST_INFO}};
  EXPECT_EQ(tips(), expected);
}

TEST_F(TopBarTransportTest, TheCountInBlinksTheRecordButtonAndRecordingChecksIt) {
  AddSungPattern();
  MakeBar();
  QTest::keyClick(bar_.get(), Qt::Key_0);
  ASSERT_TRUE(control_.IsMidiInput());
  // The count-in started from a stopped transport plays.
  EXPECT_TRUE(control_.is_playing());
  EXPECT_TRUE(play()->isChecked());
  // The phase in which the blinking starts is left open, so the ticks are compared with the state
  // read here: one inverts it, a second restores it.
  const bool armed = form().record_midi_btn_->isChecked();
  emit control_.MidiRecordStatus(AudioControl::MidiRecordTick);
  EXPECT_EQ(form().record_midi_btn_->isChecked(), !armed);
  emit control_.MidiRecordStatus(AudioControl::MidiRecordTick);
  EXPECT_EQ(form().record_midi_btn_->isChecked(), armed);
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStart);
  EXPECT_TRUE(form().record_midi_btn_->isChecked());
  // A repeated start must leave the button checked, which a mere toggle would not.
  emit control_.MidiRecordStatus(AudioControl::MidiRecordStart);
  EXPECT_TRUE(form().record_midi_btn_->isChecked());

  // Zero again stops the recording and pauses.
  QTest::keyClick(bar_.get(), Qt::Key_0);
  EXPECT_FALSE(control_.IsMidiInput());
  EXPECT_FALSE(form().record_midi_btn_->isChecked());
  EXPECT_FALSE(control_.is_playing());
  EXPECT_FALSE(play()->isChecked());
}

TEST_F(TopBarTransportTest, MachineControlFromAMidiDeviceClicksTheTransport) {
  // Recording needs a singing track as its target, so codes 6 and 7 below depend on this one.
  AddSungPattern();
  MakeBar();
  const auto command = [this](int code) {
    // A system-exclusive message whose fifth byte is the command code. ProcessEvents() then
    // handles whatever the injection queued.
    ASSERT_TRUE(virtual_midi::VirtualMidiSystem::instance().inject(
        "virtual-midi-1", {0xF0, 0x7F, 0x7F, 0x06, static_cast<std::uint8_t>(code), 0xF7}));
    ProcessEvents();
  };
  // Code 2 starts and code 9 pauses, neither of them toggling; the other codes leave a stopped
  // transport alone.
  const struct {
    int code;
    bool playing_before;
    bool playing_after;
  } plays[] = {{2, false, true},  {2, true, true},   {9, true, false},  {9, false, false},
               {3, false, false}, {4, false, false}, {5, false, false}, {8, false, false}};
  for (const auto& c : plays) {
    SCOPED_TRACE(c.code);
    if (control_.is_playing() != c.playing_before) PressSpace();
    command(c.code);
    EXPECT_EQ(control_.is_playing(), c.playing_after);
    EXPECT_EQ(play()->isChecked(), c.playing_after);
    EXPECT_FALSE(control_.IsMidiInput());
  }

  control_.Seek(3.0, false);
  PressSpace();
  Unblock();
  command(1);
  EXPECT_FALSE(control_.is_playing());
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 0.0);

  command(7);
  EXPECT_FALSE(control_.IsMidiInput());
  // Code 6 only starts a recording and code 7 only ends one, so a repeated 6 keeps it going and
  // the 7 before it did nothing.
  command(6);
  EXPECT_TRUE(control_.IsMidiInput());
  command(6);
  EXPECT_TRUE(control_.IsMidiInput());
  command(7);
  EXPECT_FALSE(control_.IsMidiInput());
}

}  // namespace
}  // namespace cantiva::test
