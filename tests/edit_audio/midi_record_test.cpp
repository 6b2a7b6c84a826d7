/*
 * Takes MIDI recording through its states: a count-in with metronome and ticks, the start once
 * song time reaches the recording position, and the stop on a pause. The tests follow these
 * through the MidiRecordStatus signal, whose first argument is the state. Ticks are driven by
 * advancing clock_ and song time by rendering, so the two can be checked apart.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <thread>

#include "bridge_fixture.h"
#include "song_builder.h"

namespace cantiva::test {
namespace {

class MidiRecordTest : public BridgeTest {
 protected:
  using Status = AudioControl::MidiRecordType;

  MidiRecordTest() {
    startEngine();
    // At 960 ticks a second this is 40 s, well beyond what the tests play.
    work().set_duration(38400);
    record_track_ = AddSingTrack(work());
    bridge_.AddTrack(record_track_, true);
  }

  // One spy collects prepare, tick, start and stop together, so the states are told apart here;
  // each match adds 1.
  int Count(const QSignalSpy& spy, Status status) const {
    int count = 0;
    for (const auto& arguments : spy) count += arguments.at(0).value<Status>() == status;
    return count;
  }

  std::shared_ptr<SingTrack> record_track_;
};

TEST_F(MidiRecordTest, ACountInFromTheFifthBarStartsTheEngineTwoBarsEarlier) {
  // 3840 ticks are 4.0 s. The count-in lasts 4 s as well, so the engine has to begin at 0.0.
  control_.Seek(3840);
  ASSERT_DOUBLE_EQ(control_.cur_play_time(), 4.0);
  QSignalSpy status(&control_, &AudioControl::MidiRecordStatus);
  control_.StartMidiInput();
  ASSERT_GE(status.count(), 1);
  EXPECT_EQ(status.at(0).at(0).value<Status>(), AudioControl::MidiRecordPrepare);
  EXPECT_TRUE(control_.prepare_midi_input());
  EXPECT_NEAR(ContextBridge::getCurrentTime(), 0.0, 1.0 / kRate);
  EXPECT_TRUE(control_.IsSdkPlayIng());
  EXPECT_TRUE(control_.MetronomeIsOpened());
  EXPECT_FALSE(control_.can_operate());

  // The first tick comes after a full period, not at once: one millisecond short of it there is
  // none.
  clock_.Advance(AudioControl::kRecordTickMs - 1);
  EXPECT_EQ(Count(status, AudioControl::MidiRecordTick), 0);
  clock_.Advance(1);
  EXPECT_EQ(Count(status, AudioControl::MidiRecordTick), 1);
  // Two periods passed in one step still give two ticks, 3 in all.
  clock_.Advance(2 * AudioControl::kRecordTickMs);
  EXPECT_EQ(Count(status, AudioControl::MidiRecordTick), 3);

  // Positions of the count-in leave the playhead at the recording start.
  RenderUntil([] { return ContextBridge::getCurrentTime() >= 2.0; }, 3 * kRate);
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 4.0);
  // About 2 s of the 4 s count-in have been rendered, so recording must not have begun.
  EXPECT_EQ(Count(status, AudioControl::MidiRecordStart), 0);
  RenderUntil([&] { return Count(status, AudioControl::MidiRecordStart) > 0; }, 3 * kRate);
  ASSERT_EQ(Count(status, AudioControl::MidiRecordStart), 1);
  EXPECT_GE(ContextBridge::getCurrentTime(), 4.0);
  // Song time advances a block at a time, so the start may come up to two blocks late, but never
  // before 4.0 s.
  EXPECT_LT(ContextBridge::getCurrentTime(), 4.0 + 2.0 * kBlock / kRate);
  EXPECT_TRUE(control_.start_midi_input());
  EXPECT_FALSE(control_.MetronomeIsOpened());
  const int ticks = Count(status, AudioControl::MidiRecordTick);
  // Ten more periods without a tick show that the start ended the ticking.
  clock_.Advance(10 * AudioControl::kRecordTickMs);
  EXPECT_EQ(Count(status, AudioControl::MidiRecordTick), ticks);
}

TEST_F(MidiRecordTest, ACountInFromTheSongStartSeeksBeforeIt) {
  control_.StartMidiInput();
  // The same 4 s count-in from position 0 needs a negative song time.
  EXPECT_NEAR(ContextBridge::getCurrentTime(), -4.0, 1.0 / kRate);
  // Positions are passed in directly instead of rendered: -0.5 s is still count-in, 0.0 s reaches
  // the recording position.
  control_.CheckCanStart(-0.5);
  EXPECT_TRUE(control_.prepare_midi_input());
  control_.CheckCanStart(0.0);
  EXPECT_TRUE(control_.start_midi_input());
}

TEST_F(MidiRecordTest, RecordingWhilePlayingStartsAtOnceAndInterruptsTheSynthesis) {
  control_.set_play(true);
  QSignalSpy status(&control_, &AudioControl::MidiRecordStatus);
  // With the song already playing there is no count-in, so the start is the only state reported
  // and the metronome stays off.
  control_.StartMidiInput();
  ASSERT_EQ(status.count(), 1);
  EXPECT_EQ(status.at(0).at(0).value<Status>(), AudioControl::MidiRecordStart);
  ASSERT_FALSE(requests_.isEmpty());
  EXPECT_EQ(requests_.last().getType(), WorkRenderingRequestEvent::Shutdown);
  EXPECT_FALSE(control_.MetronomeIsOpened());
  EXPECT_TRUE(control_.IsSdkPlayIng());
  const int sent = requests_.size();
  // While recording, TryPlay sends no request, so the synthesis that was just shut down is not
  // asked for again.
  control_.TryPlay();
  EXPECT_EQ(requests_.size(), sent);
}

TEST_F(MidiRecordTest, TheRecordTrackIsChosenByFocusOrAsTheOnlySingingTrack) {
  EXPECT_TRUE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), record_track_);

  control_.set_midi_record_track(nullptr);
  const auto second = AddSingTrack(work());
  // Two singing tracks and nothing in focus leave no single candidate, so the track stays null.
  EXPECT_FALSE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), nullptr);

  // A registered function chooses the track itself and returns true to say that it did;
  // CanStartMidiRecord calls it.
  control_.RegisterPatternFunc([&] {
    control_.set_midi_record_track(second);
    return true;
  });
  EXPECT_TRUE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), second);

  control_.RegisterTrackFunc([&] {
    control_.set_midi_record_track(record_track_);
    return true;
  });
  // The pattern function still names the second track, but the track function's choice is the one
  // that holds.
  EXPECT_TRUE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), record_track_);
}

TEST_F(MidiRecordTest, PauseDuringTheCountInEndsItAndKeepsTheUsersMetronome) {
  // The case without the user's metronome has to run first, because StartMetronome leaves it on
  // for what follows.
  const struct { bool users_metronome; } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.users_metronome);
    if (c.users_metronome) control_.StartMetronome();
    control_.Seek(3840);
    // The track must be chosen anew in each pass, since Pause clears it.
    ASSERT_TRUE(control_.CanStartMidiRecord());
    control_.StartMidiInput();
    // Attached after the count-in has begun, so that the stop is the only signal it sees.
    QSignalSpy status(&control_, &AudioControl::MidiRecordStatus);
    control_.Pause();
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).value<Status>(), AudioControl::MidiRecordStop);
    EXPECT_FALSE(control_.IsMidiInput());
    EXPECT_FALSE(control_.IsSdkPlayIng());
    EXPECT_EQ(control_.MetronomeIsOpened(), c.users_metronome);
    EXPECT_EQ(control_.midi_record_track(), nullptr);
    EXPECT_TRUE(control_.can_operate());
    clock_.Advance(2 * AudioControl::kRecordTickMs);
    EXPECT_EQ(status.count(), 1);
  }
}

TEST_F(MidiRecordTest, TheOnScreenKeyboardTurnsTheRollsShortcutsOff) {
  QSignalSpy status(&control_, &AudioControl::MidiRecordStatus);
  EXPECT_TRUE(control_.CanEnableShortCut());
  control_.set_key_board_show(true);
  EXPECT_FALSE(control_.CanEnableShortCut());
  ASSERT_EQ(status.count(), 1);
  EXPECT_EQ(status.at(0).at(0).value<Status>(), AudioControl::MidiRecordKeyboard);
  // Hidden again, so that the next refusal is due to the recording and not to the keyboard.
  control_.set_key_board_show(false);
  control_.StartMidiInput();
  EXPECT_FALSE(control_.CanEnableShortCut());
}

TEST_F(MidiRecordTest, KeysFromTheMidiThreadArriveAsSignalsOnTheUserInterfaceThread) {
  QSignalSpy keys(&control_, &AudioControl::MidiInput);
  // The thread has ended before events are processed, so delivery must not depend on it still
  // running.
  std::thread([] { ContextBridge::midi_message_handler_(64, true); }).join();
  ProcessEvents();
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys.at(0).at(0).toInt(), 64);
  EXPECT_TRUE(keys.at(0).at(1).toBool());
}

}  // namespace
}  // namespace cantiva::test
