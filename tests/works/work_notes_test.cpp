/*
 * Checks the passes a Work runs over its singing patterns: marking invalid notes, giving rap notes
 * a pitch from the key, inserting breaths before notes and naming the edited curve types. Tests
 * build a small song, run a pass and read back what it left. The breath pass depends on the codes
 * set by the marking pass, so MarkNotes runs before AutoInsertBr. Note positions and the audible
 * window, set by play_pos and play_dur, share one origin.
 */
#include <gtest/gtest.h>

#include "song_builder.h"

namespace cantiva {
namespace {

using test::NoteFields;

QList<Note::InvalidType> Codes(const SingPattern& pattern) {
  QList<Note::InvalidType> codes;
  for (const auto& note : pattern.notes()) codes.append(note->invalid_type());
  return codes;
}

// At 120 BPM: 960 ticks per second.
TEST(MarkNotesTest, SingleNoteBoundaries) {
  struct Case {
    NoteFields note;
    Note::InvalidType expected;
  };
  // Pitches 24 to 95 are accepted. The length limits are times: 57 ticks is 0.0594 s and too
  // short, 58 is 0.0604 s and passes, and 5760 ticks is 6 s, the longest accepted.
  const Case cases[] = {
      {{0, 480, 96}, Note::kPitchOutOfRange},
      {{0, 480, 23}, Note::kPitchOutOfRange},
      {{0, 480, 24}, Note::kValid},
      {{0, 480, 95}, Note::kValid},
      {{400, 100, 60}, Note::kOutsidePlayRange},
      {{480, 57, 60}, Note::kLengthOutOfRange},
      {{480, 58, 60}, Note::kValid},
      {{480, 5760, 60}, Note::kValid},
      {{480, 5761, 60}, Note::kLengthOutOfRange},
  };
  for (const Case& c : cases) {
    auto song = test::MakeSingSong({c.note}, 0, 7680);
    song.pattern->set_play_pos(c.note.pos == 400 ? 480 : 0);
    song.work->MarkNotes(song.pattern);
    EXPECT_EQ(song.pattern->GetNote(0)->invalid_type(), c.expected)
        << c.note.pos << " " << c.note.dur << " " << c.note.pitch;
  }
}

TEST(MarkNotesTest, AudibleWindowEnd) {
  auto song = test::MakeSingSong({{480, 960}, {1440, 1}}, 960, 3840);
  song.pattern->set_play_pos(480);
  // The window runs from 480 to 480 + 960 = 1440. The second note, 1 tick long, is also too short,
  // yet it reports the window, so that check outranks the length check.
  song.pattern->set_play_dur(960);
  song.work->MarkNotes(song.pattern);
  // The first note ends exactly at the window's end; the second runs one tick past it.
  EXPECT_EQ(Codes(*song.pattern),
            (QList<Note::InvalidType>{Note::kValid, Note::kOutsidePlayRange}));
}

TEST(MarkNotesTest, LengthIsMeasuredInSecondsThroughTheTempoMap) {
  auto song = test::MakeSingSong({{1900, 40}});
  // Without this change 40 ticks would last 0.0417 s and be too short.
  song.work->AddTempo(1920, 30);
  song.work->MarkNotes(song.pattern);
  // 20 ticks at 120 BPM and 20 at 30 BPM: 0.0208 s + 0.0833 s.
  EXPECT_TRUE(song.pattern->GetNote(0)->is_valid());
}

TEST(MarkNotesTest, Overlaps) {
  struct Case {
    QList<NoteFields> notes;
    QList<Note::InvalidType> expected;
  };
  const auto v = Note::kValid;
  const auto o = Note::kOverlap;
  // The note at 300 does not touch the one ending at 200, but the first note runs to 1000, so
  // comparing neighbours is not enough. Notes that only touch do not overlap. Pitch 99 is out of
  // range, but the overlap code takes its place.
  const Case cases[] = {
      {{{0, 1000}, {100, 100}, {300, 100}}, {o, o, o}},
      {{{0, 480}, {480, 480}}, {v, v}},
      {{{0, 600, 99}, {480, 480}}, {o, o}},
      {{{0, 480}, {960, 480}, {1000, 100}}, {v, o, o}},
  };
  for (const Case& c : cases) {
    auto song = test::MakeSingSong(c.notes);
    song.work->MarkNotes(song.pattern);
    EXPECT_EQ(Codes(*song.pattern), c.expected);
  }
}

TEST(MarkNotesTest, MarkAllNotesVisitsEverySingingPattern) {
  auto song = test::MakeSingSong({{0, 480}});
  const auto second = test::AddSingTrack(*song.work);
  const auto other = test::AddSingPattern(*second, 0, 960, {{0, 10}});
  const auto empty = test::AddSingPattern(*second, 0, 960);
  song.work->MarkAllNotes();
  EXPECT_TRUE(song.pattern->GetNote(0)->is_valid());
  EXPECT_EQ(other->GetNote(0)->invalid_type(), Note::kLengthOutOfRange);
  EXPECT_TRUE(empty->IsEmpty());
}

TEST(RapPitchTest, PitchOfAKey) {
  const std::pair<const char*, int> cases[] = {
      {"-", 60},     {"C大调", 60},  {"A小调", 57},  {"E♭大调", 58}, {"F♯小调", 61},
      {"G大调", 55}, {"D大调", 62},  {"B♭小调", 58}, {"G♭大调", 60}, {"c大调", 60},
      {"", 60},      {"A♭大调", 56}, {"D♭大调", 61},
  };
  for (const auto& [key, pitch] : cases) {
    EXPECT_EQ(Work::GetRapPitchByTone(QString::fromUtf8(key)), pitch) << key;
  }
}

TEST(RapPitchTest, RapTrackNotesFollowTheKeyOfTheirBar) {
  auto song = test::MakeSingSong({{0, 480}, {7680, 480}});
  // The key starts at bar 1 and holds from there on: tick 0 lies before it, tick 7680 after it.
  song.work->AddTone(1, "D大调");
  song.track->set_rap_track(true);
  song.work->ComputeNoteRapPitch();
  EXPECT_EQ(song.pattern->GetNote(0)->rap_pitch(), 60);
  EXPECT_EQ(song.pattern->GetNote(1)->rap_pitch(), 62);
}

TEST(RapPitchTest, SungTrackKeepsItsRapPitchUnlessForced) {
  auto song = test::MakeSingSong({{0, 480}});
  song.work->ModifyTone(0, "D大调");
  // The last argument forces the pass on a track that is not flagged as rap; the unforced call
  // leaves the pitch at -1.
  song.work->ComputeNoteRapPitchToPattern(song.pattern, false);
  EXPECT_EQ(song.pattern->GetNote(0)->rap_pitch(), -1);
  song.work->ComputeNoteRapPitchToPattern(song.pattern, true);
  EXPECT_EQ(song.pattern->GetNote(0)->rap_pitch(), 62);
}

TEST(RapPitchTest, PatternOffTheSongKeepsItsRapPitch) {
  auto song = test::MakeSingSong({{0, 480}});
  song.track->set_rap_track(true);
  // The track keeps its rap flag, but its pattern is no longer part of the song, so the unforced
  // pass writes no pitch.
  song.work->RemoveTrack(song.track);
  song.work->ComputeNoteRapPitchToPattern(song.pattern, false);
  EXPECT_EQ(song.pattern->GetNote(0)->rap_pitch(), -1);
}

TEST(RapPitchTest, SongWithoutKeysSingsRapAtTheDefaultPitch) {
  auto song = test::MakeSingSong({{0, 480}});
  song.work->ClearTone();
  song.work->ComputeNoteRapPitchToPattern(song.pattern, true);
  EXPECT_EQ(song.pattern->GetNote(0)->rap_pitch(), 60);
}

TEST(RapPitchTest, KeyChangeMarksOnlyRapPatternsDirty) {
  auto song = test::MakeSingSong({{0, 480}});
  const auto rap = test::AddSingPattern(*song.track, 1920, 960);
  // The pattern's own rap_type decides here; the track is not flagged as rap.
  rap->set_rap_type(1);
  song.pattern->set_dirty(false);
  rap->set_dirty(false);
  song.work->MarkRapPatternToDirty();
  EXPECT_TRUE(rap->dirty());
  EXPECT_FALSE(song.pattern->dirty());
}

TEST(AutoBreathTest, BreathLengthFollowsTheGap) {
  struct Case {
    int gap_ticks;
    int user_sp_len;
    int expected;
  };
  // A breath fills the gap before the note if that lasts at least 0.3 s, up to 0.8 s, which is 768
  // ticks. A user_sp_len of 5 or -5 suppresses it.
  const Case cases[] = {
      {480, 0, 480},  // 0.5 s
      {960, 0, 768},  // 1.0 s, capped at 0.8 s
      {278, 0, 0},    // 0.29 s
      {288, 0, 288},  // 0.3 s exactly
      {480, 5, 0},   {480, -5, 0},
  };
  for (const Case& c : cases) {
    auto song = test::MakeSingSong({{0, 480}, {480 + c.gap_ticks, 480}});
    song.pattern->GetNote(1)->set_user_sp_len(c.user_sp_len);
    // A stale value, so the cases expecting 0 show that the pass overwrites it.
    song.pattern->GetNote(1)->set_ai_sp_len(99);
    song.work->MarkNotes(song.pattern);
    song.work->AutoInsertBr();
    EXPECT_EQ(song.pattern->GetNote(1)->ai_sp_len(), c.expected) << c.gap_ticks;
  }
}

TEST(AutoBreathTest, FirstNoteIsMeasuredFromTheAudibleWindow) {
  auto song = test::MakeSingSong({{960, 480}}, 960, 3840);
  song.work->MarkNotes(song.pattern);
  song.work->AutoInsertBr();
  EXPECT_EQ(song.pattern->GetNote(0)->ai_sp_len(), 768);
  // Moving the window's start to 480 leaves 960 - 480 = 480 ticks before the note, below the 768
  // cap that applied above.
  song.pattern->set_play_pos(480);
  song.work->MarkNotes(song.pattern);
  song.work->AutoInsertBr();
  EXPECT_EQ(song.pattern->GetNote(0)->ai_sp_len(), 480);
}

TEST(AutoBreathTest, InvalidNotesGetNoBreathButStillEndTheGap) {
  auto song = test::MakeSingSong({{0, 480, 10}, {1440, 480}});
  song.pattern->GetNote(0)->set_ai_sp_len(50);
  song.work->MarkNotes(song.pattern);
  song.work->AutoInsertBr();
  EXPECT_EQ(song.pattern->GetNote(0)->ai_sp_len(), 0);
  EXPECT_EQ(song.pattern->GetNote(1)->ai_sp_len(), 768);
}

TEST(EditedCurvesTest, NamesOfEditedCurveTypes) {
  struct Case {
    CurveType type;
    float value;
    QList<QString> expected;
  };
  // A value of -1 does not count as an edit, and neither does 1.0 for power, 127 for pitch or 2.0
  // for volume.
  const Case cases[] = {
      {CurveType::kPower, -1.0f, {}},
      {CurveType::kPower, 0.5f, {QStringLiteral("力度")}},
      {CurveType::kPower, 1.0f, {}},
      {CurveType::kPitch, 60.0f, {QStringLiteral("音高")}},
      {CurveType::kPitch, 127.0f, {}},
      {CurveType::kVolume, 2.0f, {}},
      {CurveType::kVolume, 1.5f, {QStringLiteral("音量")}},
  };
  for (const Case& c : cases) {
    auto song = test::MakeSingSong({}, 0, 100);
    song.pattern->GetCurve(c.type)[50] = c.value;
    EXPECT_EQ(song.work->UserSetParamsType(), c.expected) << c.value;
  }
}

TEST(EditedCurvesTest, NamesComeInTypeOrder) {
  auto song = test::MakeSingSong({}, 0, 100);
  song.pattern->GetCurve(CurveType::kVolume)[1] = 1.0f;
  const auto second = test::AddSingTrack(*song.work);
  // Pitch is edited on the second track and volume on the first, yet pitch is named first: the
  // order follows the type, not the track.
  test::AddSingPattern(*second, 0, 10)->GetCurve(CurveType::kPitch)[3] = 62.0f;
  EXPECT_EQ(song.work->UserSetParamsType(),
            (QList<QString>{QStringLiteral("音高"), QStringLiteral("音量")}));
}

}  // namespace
}  // namespace cantiva
