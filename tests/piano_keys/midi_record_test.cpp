/*
 * Records MIDI keys into the roll and checks the resulting notes, engine calls and undo history. A
 * test places the playhead, starts a take, then alternates key events with playhead moves; the
 * distance moved while a key is down becomes the note's length. Keys normally enter through the
 * transport's MidiInput signal, and one test sends raw device bytes from another thread. The
 * fixture also stands in for the track view by adding newly recorded patterns to their track.
 */
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine_call_recorder.h"
#include "midi_take.h"
#include "models/module/track_module_service.h"
#include "models/work/song_fixture_access.h"
#include "roll_fixture.h"
#include "song_builder.h"
#include "view/piano/roll/midi_input_op.h"
#include "virtual_midi/virtual_midi_system.h"

namespace cantiva::test {
namespace {

// 120 BPM: 960 ticks a second.
constexpr double kTicksPerSecond = 960.0;

// Notes of a pattern as (position, length, pitch).
using NoteRow = std::tuple<int, int, int>;

// Flattens the notes to plain values in stored order, so a comparison also checks their sequence
// and does not depend on object identity.
std::vector<NoteRow> Rows(const SingPattern& pattern) {
  std::vector<NoteRow> rows;
  for (const auto& note : pattern.notes())
    rows.emplace_back(note->pos(), note->dur(), note->pitch());
  return rows;
}

// The roll with a take on its open pattern: keys go through the transport's MidiInput signal,
// the playhead moves through its play position.
class MidiRecordTest : public RollTest {
 protected:
  // The service is a singleton that outlives the test. Naming control_ as the context object drops
  // the connection when control_ is destroyed, so the lambda does not stay connected for later
  // tests.
  MidiRecordTest() {
    // The track view's part: a recorded pattern joins its track.
    QObject::connect(TrackModuleService::instance(),
                     &TrackModuleService::SnCreatePatternByMidiRecord, &control_,
                     [](const std::shared_ptr<const SingTrack>& track,
                        const std::shared_ptr<SingPattern>& pattern) {
                       // The signal hands over a const track, so the editable one is fetched from
                       // the current song by its id.
                       const auto holder = std::dynamic_pointer_cast<SingTrack>(
                           SongFixtureAccess::CurrentWork()->GetTrack(track->track_id()));
                       holder->AddPattern(pattern);
                     });
  }

  void StartTake() { StartMidiTake(control_); }
  void EndTake() { EndMidiTake(control_); }
  // Converts a song tick to seconds of play time: 2400 / 960 = 2.5 s.
  void MoveTo(int tick) { control_.set_cur_play_time(tick / kTicksPerSecond); }
  void Key(int key, bool on) { emit control_.MidiInput(key, on); }
  // Raw bytes from a device, sent from a thread of their own as a real input's are.
  void DeviceBytes(const std::vector<std::uint8_t>& bytes) {
    bool sent = false;
    std::thread device([&] {
      sent = virtual_midi::VirtualMidiSystem::instance().inject("virtual-midi-1", bytes);
    });
    // Joining before reading sent orders the thread's write before the read, so a plain bool is
    // enough.
    device.join();
    ASSERT_TRUE(sent);
    // The input came from another thread and waits in this thread's event queue. Without this call
    // the key would be handled after the test had already moved the playhead.
    ProcessEvents();
  }
  // Notes store positions relative to their pattern, while the playhead uses song ticks.
  int PatternTick(int tick) const { return tick - kPatternPos; }

  EngineCallRecorder engine_;
};

TEST_F(MidiRecordTest, OutsideRecordingKeysCreateNothing) {
  Open(track_, pattern_);
  MoveTo(2400);
  Key(60, true);
  Key(60, false);
  EXPECT_EQ(engine_.KeyCalls(), (std::vector<std::string>{"NoteOn none 60", "NoteOff none 60"}));
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_EQ(index(), 0);
}

TEST_F(MidiRecordTest, NextKeyCommitsTheHeldNoteAndReleasingItOnlyStopsItsSound) {
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  Key(60, true);
  MoveTo(2880);
  // Pressing 64 ends the held 60 at the playhead: 2880 - 2400 = 480 ticks.
  Key(64, true);
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 60}}));
  // The note of this key is already committed, so its late release must not add or stretch
  // anything.
  Key(60, false);
  EXPECT_EQ(pattern_->notes().size(), 1);
  MoveTo(3360);
  Key(64, false);
  EXPECT_EQ(Rows(*pattern_),
            (std::vector<NoteRow>{{PatternTick(2400), 480, 60}, {PatternTick(2880), 480, 64}}));
  // Each committed note is a history step of its own, so undo takes back one note at a time.
  EXPECT_EQ(HistoryTexts(), (QStringList{"录制音符", "录制音符"}));
  EXPECT_EQ(pattern_->notes().front()->lyric(), QStringLiteral("啦"));
  EXPECT_EQ(pattern_->notes().front()->pronouncing(), QStringLiteral("la"));
}

TEST_F(MidiRecordTest, DeviceKeysArriveQueuedAndRecord) {
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  // A note-on for pitch 62 at velocity 100; the later 0x80 message is the matching note-off.
  DeviceBytes({0x90, 62, 100});
  MoveTo(2880);
  DeviceBytes({0x80, 62, 0});
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 62}}));
  EXPECT_EQ(HistoryTexts(), (QStringList{"录制音符"}));
}

TEST_F(MidiRecordTest, ShortTapsLeaveNoNote) {
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  Key(60, true);
  MoveTo(2440);  // about 0.04 s
  Key(60, false);
  // The tap is still heard on the record track, although it is too short to become a note.
  EXPECT_EQ(engine_.KeyCalls(), (std::vector<std::string>{"NoteOn t1 60", "NoteOff t1 60"}));
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_EQ(index(), 0);
}

TEST_F(MidiRecordTest, TakeReplacesTheNotesItPassesOverAndKeepsItsOwn) {
  pattern_->AddNote(MakeNote({PatternTick(2000), 480, 50}));  // overlaps the take's start
  pattern_->AddNote(MakeNote({PatternTick(3000), 240, 52}));  // lies under the second note
  pattern_->AddNote(MakeNote({PatternTick(5000), 240, 54}));  // after the take
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  Key(60, true);
  MoveTo(2880);
  Key(60, false);
  // The first take note covers 2400 to 2880. It removes the note at 2000, which reaches to 2480,
  // but leaves the one at 3000, which the playhead has not reached.
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 60},
                                                   {PatternTick(3000), 240, 52},
                                                   {PatternTick(5000), 240, 54}}));
  Key(62, true);
  MoveTo(3600);
  Key(62, false);
  // The second note covers 2880 to 3600 and so replaces the one at 3000 to 3240. The take's own
  // first note ends exactly at 2880; touching is not overlapping, so it stays.
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 60},
                                                   {PatternTick(2880), 720, 62},
                                                   {PatternTick(5000), 240, 54}}));
  EndTake();
  // One undo removes the second note and brings back the note it replaced. The note at 2000 stays
  // gone, because it belongs to the first step.
  Undo();
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 60},
                                                   {PatternTick(3000), 240, 52},
                                                   {PatternTick(5000), 240, 54}}));
}

TEST_F(MidiRecordTest, EndingTheTakeCommitsTheHeldNote) {
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  Key(60, true);
  MoveTo(2880);
  // No release is sent: the end of the take closes the note at the playhead.
  EndTake();
  EXPECT_EQ(Rows(*pattern_), (std::vector<NoteRow>{{PatternTick(2400), 480, 60}}));
  EXPECT_EQ(index(), 1);
}

TEST_F(MidiRecordTest, KeysOutsideTheMidiRangeAddNothing) {
  Open(track_, pattern_);
  MoveTo(2400);
  StartTake();
  // The values on either side of the valid range 0 to 127. They must be neither recorded nor
  // sounded.
  for (int key : {-1, 128}) {
    Key(key, true);
    MoveTo(2880);
    Key(key, false);
  }
  EndTake();
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_EQ(engine_.KeyCalls(), std::vector<std::string>{});
  EXPECT_EQ(index(), 0);
}

TEST_F(MidiRecordTest, WithNoPatternOpenTheTakeMakesOneOnTheRecordTrack) {
  struct Case {
    bool rap;
    int rap_type;
  };
  for (const Case& c : {Case{false, -1}, Case{true, 1}}) {
    const std::shared_ptr<SingTrack> track = c.rap ? rap_track_ : track_;
    // Closes the open pattern. In the second round that is the one made by the first, and the take
    // would otherwise record into it.
    state_->SwitchPattern(nullptr, nullptr);
    const int patterns = track->patterns().size();
    control_.set_midi_record_track(track);
    MoveTo(9600);
    StartTake();
    // The pattern exists as soon as the take starts, before any key. The assertion also guards the
    // back() call below.
    ASSERT_EQ(track->patterns().size(), patterns + 1) << c.rap;
    auto made = std::dynamic_pointer_cast<SingPattern>(track->patterns().back());
    EXPECT_EQ(made->real_pos(), 9600);
    EXPECT_EQ(made->real_dur(), MidiInputOp::kRecordPatternTicks);
    EXPECT_EQ(made->rap_type(), c.rap_type);
    EXPECT_EQ(state_->pattern(), made);
    EndTake();
  }
}

TEST_F(MidiRecordTest, TheOpenPatternNamesTheRecordTrack) {
  Open(rap_track_, rap_pattern_);
  // The record track is not set by hand here; it has to come from the open pattern.
  ASSERT_TRUE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), rap_track_);
}

}  // namespace
}  // namespace cantiva::test
