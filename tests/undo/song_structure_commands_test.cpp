/*
 * Records edits of the song's tempo, beat, tone and mark lists, then pushes, undoes and redoes
 * them and checks the lists as well as what depends on them: clip positions, note validity, rap
 * pitches and the tempo map sent to the engine. A command takes the list before and after an edit
 * made directly to the work, so RecordData(true), the edit and RecordData(false) must come in that
 * order, before the push. The history text comes from the list recorded last.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "log_capture.h"
#include "song_builder.h"
#include "undo_test.h"
#include "view/undo/command/history_number.h"
#include "view/undo/command/song_beat_edit_command.h"
#include "view/undo/command/song_mark_edit_cmd.h"
#include "view/undo/command/song_tempo_edit_command.h"
#include "view/undo/command/song_tone_edit_command.h"

namespace cantiva::test {
namespace {

class SongStructureCommandsTest : public UndoTest {
 protected:
  static std::pair<double, double> ClipRange(const Pattern& pattern) {
    double start = 0, end = 0;
    // Asks the engine side and not the pattern, so a position that was never passed on shows up.
    // The values are seconds. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(ContextBridge::getRawAudioPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
  // Copies the list in index order as (tick, BPM) pairs, so that one comparison covers length,
  // order and values.
  QList<std::pair<int, float>> Tempos() {
    QList<std::pair<int, float>> tempos;
    for (int index = 0; index < work().TempoSize(); ++index) {
      const auto tempo = work().GetTempoByIndex(index);
      tempos.append({tempo->pos(), tempo->tempo()});
    }
    return tempos;
  }
};

TEST(HistoryNumberTest, SixSignificantDigitsInGeneralNotation) {
  const struct {
    double value;
    // 123.456789 is rounded to 123.457, and a very small value changes to exponent form.
    const char* text;
  } cases[] = {{0.7, "0.7"},   {120, "120"},     {0.0000001, "1e-07"},
               {96.5, "96.5"}, {-3.25, "-3.25"}, {123.456789, "123.457"}};
  for (const auto& c : cases) EXPECT_EQ(HistoryNumber(c.value), c.text) << c.value;
}

TEST_F(SongStructureCommandsTest, HistoryTextsListTheValuesAfterTheEdit) {
  OpenCurrentWork();
  // Before anything is recorded the commands carry a fixed title; the mark command has an empty
  // one.
  EXPECT_EQ(SongBeatEditCommand().text(), "编辑节拍");
  EXPECT_EQ(SongTempoEditCommand().text(), "编辑速度");
  EXPECT_EQ(SongToneEditCommand().text(), "编辑调号");
  EXPECT_EQ(SongMarkEditCmd().text(), "");

  SongBeatEditCommand beats;
  beats.RecordData(true);
  work().AddBeat(2, 3, 4);
  beats.RecordData(false);
  EXPECT_EQ(beats.text(), "编辑拍号(4/4,3/4)");

  SongTempoEditCommand tempos;
  tempos.RecordData(true);
  // Only the state before the edit is recorded so far, and the text lists the state after it, so
  // the brackets are empty.
  EXPECT_EQ(tempos.text(), "编辑速度()");
  work().AddTempo(1920, 96.5f);
  tempos.RecordData(false);
  EXPECT_EQ(tempos.text(), "编辑速度(120,96.5)");

  work().AddMark(0, "a");
  work().AddMark(480, "b");
  work().AddMark(960, "c");
  SongMarkEditCmd marks;
  marks.RecordData(true);
  // The first argument is the index in the list, not a tick: 1 is the mark at tick 480.
  work().ModifyMark(1, "B");
  marks.RecordData(false);
  EXPECT_EQ(marks.text(), "编辑标记(a,B,c)");

  SongToneEditCommand tones;
  tones.RecordData(true);
  tones.RecordData(false);
  EXPECT_EQ(tones.text(), "编辑调号(-)");
}

// A clip at tick 960 (1 s at 120 BPM) stays at 1 s on the engine's timeline each time.
TEST_F(SongStructureCommandsTest, ATempoInsertUndoesAndRedoesTheWholeList) {
  const auto singing = AddSingTrack(work());
  // 40 ticks: too short to sing at 120 BPM, long enough at 60 BPM.
  const auto sung = AddSingPattern(*singing, 0, 1920, {{0, 40, 60}});
  const auto clips = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clips, 960, 960, QString::fromStdString(MakeToneWav("a.wav")));
  OpenCurrentWork();
  auto* command = new SongTempoEditCommand;
  command->RecordData(true);
  work().ModifyTempo(0, 60.0f);
  work().AddTempo(1920, 240.0f);
  command->RecordData(false);
  // Created after the direct edits above, so the spy counts only what the push, undo and redo
  // cause.
  QSignalSpy state(&control_, &AudioControl::StateChanged);
  LogCapture log;

  Push(command);
  const QList<std::pair<int, float>> after = {{0, 60.0f}, {1920, 240.0f}};
  EXPECT_EQ(Tempos(), after);
  // 1920 ticks are 4 beats of 480, and at 60 BPM a beat lasts 1 s, so the second tempo starts at
  // 4.0 s.
  EXPECT_DOUBLE_EQ(work().GetTempoByIndex(1)->time(), 4.0);
  // One second is 960 ticks at 120 BPM but only 480 at 60 BPM. The tick has to move for the clip
  // to keep its place in time.
  EXPECT_EQ(clip->real_pos(), 480);
  EXPECT_EQ(ClipRange(*clip), std::make_pair(1.0, 2.0));
  // The note's 40 ticks last about 42 ms at 120 BPM and 83 ms at 60 BPM, so validity has to be
  // worked out again after each tempo change.
  EXPECT_TRUE(sung->GetNote(0)->is_valid());
  EXPECT_EQ(state.count(), 1);
  // The engine gets the tempo positions in seconds, not ticks: tick 1920 appears as 4.0.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO,
                           "SetSongTempos: [0.000000, 60.000000], [4.000000, 240.000000]"));

  Undo();
  EXPECT_EQ(Tempos(), (QList<std::pair<int, float>>{{0, 120.0f}}));
  EXPECT_EQ(clip->real_pos(), 960);
  EXPECT_EQ(ClipRange(*clip), std::make_pair(1.0, 2.0));
  EXPECT_FALSE(sung->GetNote(0)->is_valid());
  EXPECT_EQ(state.count(), 2);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "SetSongTempos: [0.000000, 120.000000]"));

  Redo();
  EXPECT_EQ(Tempos(), after);
  EXPECT_DOUBLE_EQ(work().GetTempoByIndex(1)->time(), 4.0);
  EXPECT_EQ(clip->real_pos(), 480);
  EXPECT_TRUE(sung->GetNote(0)->is_valid());
  EXPECT_EQ(state.count(), 3);
  EXPECT_EQ(pauses(), 3);
  EXPECT_EQ(interrupts(), 3);
}

TEST_F(SongStructureCommandsTest, AKeyEditMovesRapNotesAndNeitherPausesNorInterrupts) {
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  const auto plain = AddSingTrack(work());
  const auto rapped = AddSingPattern(*rap, 0, 1920, {{0, 480, 60}});
  rapped->set_rap_type(1);
  const auto free_rap = AddSingPattern(*rap, 1920, 1920, {{0, 480, 60}});
  free_rap->set_rap_type(3);
  const auto sung = AddSingPattern(*plain, 0, 1920, {{0, 480, 60}});
  work().ClearTone();
  work().AddTone(0, QStringLiteral("C大调"));
  OpenCurrentWork();
  // Taken as a baseline, since the test only needs the pitch on the ordinary track to stay as it
  // was.
  const int plain_pitch = sung->GetNote(0)->rap_pitch();
  auto* command = new SongToneEditCommand;
  command->RecordData(true);
  work().ModifyTone(0, QStringLiteral("G大调"));
  command->RecordData(false);
  // Returns the work to the recorded earlier key so the push has a real change to make, and the
  // dirty flags are cleared so that only the push can set them.
  work().ModifyTone(0, QStringLiteral("C大调"));
  rapped->set_dirty(false);
  free_rap->set_dirty(false);

  Push(command);
  // Going from C to G takes the note from 60 down five semitones to 55, not up seven. The pattern
  // of rap type 3 is not even marked dirty.
  EXPECT_EQ(rapped->GetNote(0)->rap_pitch(), 55);
  EXPECT_EQ(sung->GetNote(0)->rap_pitch(), plain_pitch);
  EXPECT_TRUE(rapped->dirty());
  EXPECT_FALSE(free_rap->dirty());

  rapped->set_dirty(false);
  Undo();
  EXPECT_EQ(work().GetToneByIndex(0)->tone(), "C大调");
  EXPECT_EQ(rapped->GetNote(0)->rap_pitch(), 60);
  EXPECT_TRUE(rapped->dirty());
  EXPECT_EQ(pauses(), 0);
  EXPECT_EQ(interrupts(), 0);
}

TEST_F(SongStructureCommandsTest, BeatAndMarkEditsRebuildTheirListAndTellTheTransport) {
  OpenCurrentWork();
  auto* beats = new SongBeatEditCommand;
  beats->RecordData(true);
  work().AddBeat(1, 6, 8);
  beats->RecordData(false);
  auto* marks = new SongMarkEditCmd;
  marks->RecordData(true);
  work().AddMark(960, "副歌");
  marks->RecordData(false);
  QSignalSpy state(&control_, &AudioControl::StateChanged);

  Push(beats);
  Push(marks);
  EXPECT_EQ(work().BeatSize(), 2);
  EXPECT_EQ(work().GetMarkByIndex(0)->mark(), "副歌");
  EXPECT_EQ(HistoryTexts(), (QStringList{"编辑拍号(4/4,6/8)", "编辑标记(副歌)"}));

  Undo();
  Undo();
  EXPECT_EQ(work().BeatSize(), 1);
  EXPECT_EQ(work().MarkSize(), 0);
  // One change for each of the two pushes and two undos. The marks are undone first, then the
  // beats.
  EXPECT_EQ(state.count(), 4);
  EXPECT_EQ(interrupts(), 0);
}

}  // namespace
}  // namespace cantiva::test
