/*
 * Feeds MIDI files built in code to the song reader and checks the patterns, notes, tempos and
 * track names that come back. Two tests set a clip window themselves; the others go through
 * ReadUnclipped, which leaves it off. The notes of a pattern are flattened into plain values so a
 * whole line can be compared at once, and the table of line cases shows how overlapping notes
 * become one voice.
 */
#include <gtest/gtest.h>

#include "smf_bytes_builder.h"
#include "util/pinyin/pinyin.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva {
namespace {

using namespace test::smf_bytes;

// `pos` counts from the start of the pattern, not of the song.
struct NoteView {
  int pos;
  int dur;
  int pitch;
  QString lyric;
  QString pronunciation;
  bool operator==(const NoteView&) const = default;
};

void PrintTo(const NoteView& note, std::ostream* out) {
  *out << "{" << note.pos << ", " << note.dur << ", " << note.pitch << ", "
       << note.lyric.toStdString() << ", " << note.pronunciation.toStdString() << "}";
}

QList<NoteView> NotesOf(const SingPattern& pattern) {
  QList<NoteView> notes;
  for (const auto& note : pattern.notes()) {
    notes.append({note->pos(), note->dur(), note->pitch(), note->lyric(), note->pronouncing()});
  }
  return notes;
}

const QString kLa = QStringLiteral("啦");
const QString kDash = QStringLiteral("-");

std::shared_ptr<MidiProject> ReadUnclipped(const QByteArray& bytes, int pos = 0) {
  // The zeros are the window's start and end, which the false leaves unused, and with no tempo
  // given the ticks are not rescaled for tempo.
  return ReadMidiProject(bytes, MidiPlacement{pos, 0, 0, false, std::nullopt});
}

TEST(MidiImport, ScalesTicksToTheSongResolution) {
  struct Case {
    int division;
    int tick;
    int expected;
  };
  // A tick becomes tick × 480 / division: 96 × 480 / 96 is 480, and 961 × 480 / 960 is 480.5,
  // which loses its fraction.
  for (const Case& c : {Case{96, 96, 480}, Case{960, 961, 480}, Case{480, 480, 480},
                        // 2^23 × 480 passes 32 bits before the division brings it back.
                        Case{960, 1 << 23, 1 << 22}}) {
    SCOPED_TRACE(c.division);
    const auto project =
        ReadUnclipped(File(c.division, {Track(Notes({{c.tick, c.tick + c.division, 60}}))}));
    ASSERT_TRUE(project);
    ASSERT_EQ(project->patterns.size(), 1);
    ASSERT_EQ(project->patterns[0]->NoteCount(), 1);
    EXPECT_EQ(project->patterns[0]->GetNote(0)->pos(), c.expected);
  }
}

TEST(MidiImport, LoneShortNoteMakesAPatternOfAQuarterAtThePosition) {
  const auto project = ReadUnclipped(File(480, {Track(Notes({{0, 120, 64}}))}), 1920);
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  const SingPattern& pattern = *project->patterns[0];
  EXPECT_EQ(pattern.real_pos(), 1920);
  EXPECT_EQ(pattern.real_dur(), 480);
  EXPECT_EQ(pattern.play_pos(), 0);
  EXPECT_EQ(pattern.play_dur(), 480);
  EXPECT_EQ(NotesOf(pattern), (QList<NoteView>{{0, 120, 64, kLa, "la"}}));
}

TEST(MidiImport, ClipModeScalesToTheFirstTempoAndKeepsTheWindow) {
  // At 60 BPM every tick halves: notes at 0..960, 1920..2880, 3840..4800 become 0..480,
  // 960..1440, 1920..2400; the window [1000 + 700, 1000 + 1500] from pos 1000 holds only the
  // second (1960..2440 on the song axis).
  const QByteArray bytes =
      File(480, {Track(Notes({{0, 960, 60}, {1920, 2880, 62}, {3840, 4800, 64}}))});
  // The file names no tempo and so runs at MIDI's default of 120 BPM; 60 / 120 gives the factor of
  // one half.
  const auto project = ReadMidiProject(bytes, MidiPlacement{1000, 1700, 2500, true, 60.0f});
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  const SingPattern& pattern = *project->patterns[0];
  // The pattern takes the window's place and length, 1700 and 2500 - 1700 = 800, and the note's
  // position is counted from there: 1960 - 1700 = 260.
  EXPECT_EQ(pattern.real_pos(), 1700);
  EXPECT_EQ(pattern.real_dur(), 800);
  EXPECT_EQ(NotesOf(pattern), (QList<NoteView>{{260, 480, 62, kLa, "la"}}));
}

TEST(MidiImport, ClipWindowWithoutNotesStillMakesThePattern) {
  const auto project = ReadMidiProject(File(480, {Track(Notes({{0, 480, 60}}))}),
                                       MidiPlacement{0, 4000, 5000, true, std::nullopt});
  ASSERT_TRUE(project);
  // The only note ends at 480, well before the window at 4000, yet the pattern comes back empty at
  // the window's start rather than being left out.
  ASSERT_EQ(project->patterns.size(), 1);
  EXPECT_EQ(project->patterns[0]->NoteCount(), 0);
  EXPECT_EQ(project->patterns[0]->real_pos(), 4000);
}

struct LineCase {
  const char* name;
  QList<TimedMessage> events;
  QList<NoteView> expected;
};

class MidiImportLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(MidiImportLine, ReducesTheTrackToOneSungLine) {
  const auto project = ReadUnclipped(File(480, {Track(GetParam().events)}));
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  EXPECT_EQ(NotesOf(*project->patterns[0]), GetParam().expected);
}

// A note that begins while another still sounds cuts it and carries on with a dash for lyric, as
// 62 does at 240. A note that starts where the last one ends is fresh, even when its note-on comes
// before the release at tick 480. When a note stops with others still held, the line goes back to
// the one nearest in pitch: after 72 ends, 70 is taken over 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiImportLine,
    ::testing::Values(
        LineCase{"OverlapCutsAndContinues",
                 Notes({{0, 480, 60}, {240, 720, 62}}),
                 {{0, 240, 60, kLa, "la"}, {240, 480, 62, kDash, kDash}}},
        LineCase{"TouchingNoteIsFresh",
                 {{0, NoteOn(60)}, {480, NoteOn(62)}, {480, NoteOff(60)}, {960, NoteOff(62)}},
                 {{0, 480, 60, kLa, "la"}, {480, 480, 62, kLa, "la"}}},
        LineCase{
            "HeldLowUnderShortHigh",
            Notes({{0, 960, 48}, {240, 480, 72}}),
            {{0, 240, 48, kLa, "la"}, {240, 240, 72, kDash, kDash}, {480, 480, 48, kDash, kDash}}},
        LineCase{"FallsBackToTheNearestSoundingPitch",
                 Notes({{0, 1440, 40}, {100, 1440, 70}, {200, 480, 72}}),
                 {{0, 100, 40, kLa, "la"},
                  {100, 100, 70, kDash, kDash},
                  {200, 280, 72, kDash, kDash},
                  {480, 960, 70, kDash, kDash}}},
        LineCase{"NoteNeverReleasedIsDropped",
                 {{0, NoteOn(60)}, {480, NoteOff(60)}, {960, NoteOn(64)}},
                 {{0, 480, 60, kLa, "la"}}},
        // A release stops the first sounding note of its length: the two older ones go under
        // the newest, which alone then ends the line.
        LineCase{
            "ReleasesOfOneLengthStopTheNotesInTheOrderTheyBegan",
            Notes({{0, 480, 60}, {100, 580, 62}, {200, 680, 64}}),
            {{0, 100, 60, kLa, "la"}, {100, 100, 62, kDash, kDash}, {200, 480, 64, kDash, kDash}}},
        // Key 67 was never struck: its release pairs with nothing and stops the first unpaired
        // note, the older one, so the newest never ends.
        LineCase{"AnUnpairedReleaseStopsTheFirstUnpairedNote",
                 {{0, NoteOn(60)}, {100, NoteOn(62)}, {300, NoteOff(67)}},
                 {{0, 100, 60, kLa, "la"}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

class MidiImportLyrics : public ::testing::Test {
 protected:
  // The Chinese lyrics below are expected with their pinyin, so its data is loaded once before the
  // suite's first test.
  static void SetUpTestSuite() { Pinyin::EnsureLoaded(); }
};

TEST_F(MidiImportLyrics, FewerLyricsThanNotesLeaveTheDefault) {
  QList<TimedMessage> events = Notes({{0, 480, 60}, {480, 960, 62}, {960, 1440, 64}});
  events.prepend({0, Lyric(QStringLiteral("中国"))});
  events.insert(3, {480, Lyric(QStringLiteral("you"))});
  const auto project = ReadUnclipped(File(480, {Track(events)}));
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  // A lyric of two characters goes whole to one note, but only its first character gives the
  // pronunciation.
  EXPECT_EQ(NotesOf(*project->patterns[0]),
            (QList<NoteView>{{0, 480, 60, QStringLiteral("中国"), "zhong"},
                             {480, 480, 62, "you", "you"},
                             {960, 480, 64, kLa, "la"}}));
}

// Lyrics all at tick 0 are dealt out by index. Note 62 continues 60 and uses up the dash; if it
// were skipped in the count, note 64 would get the dash and not "a".
TEST_F(MidiImportLyrics, ContinuationsCountInTheLyricIndex) {
  QList<TimedMessage> events = Notes({{0, 480, 60}, {240, 720, 62}, {720, 960, 64}});
  for (const char* text : {"a", "-", "c"}) events.prepend({0, Lyric(QString::fromUtf8(text))});
  // Lyrics were prepended, so they read c, -, a.
  const auto project = ReadUnclipped(File(480, {Track(events)}));
  ASSERT_TRUE(project);
  ASSERT_EQ(project->patterns.size(), 1);
  EXPECT_EQ(NotesOf(*project->patterns[0]),
            (QList<NoteView>{
                {0, 240, 60, "c", "c"}, {240, 480, 62, kDash, kDash}, {720, 240, 64, "a", "a"}}));
}

TEST(MidiImport, TemposAndOneTrackNamePerPattern) {
  const QByteArray bytes = File(
      240, {Track({{0, TrackName("conductor")}, {0, SetTempo(500000)}, {480, SetTempo(621762)}}),
            Track(Notes({{0, 240, 60}})), Track([] {
              QList<TimedMessage> events = Notes({{0, 240, 62}});
              events.prepend({0, TrackName(QStringLiteral("人声"))});
              // Of two names in a track the first wins, and this later prepend puts "second" in
              // front.
              events.prepend({0, TrackName(QStringLiteral("second"))});
              return events;
            }())});
  const auto project = ReadUnclipped(bytes);
  ASSERT_TRUE(project);
  ASSERT_EQ(project->tempos.size(), 2);
  EXPECT_EQ(project->tempos[0]->pos(), 0);
  EXPECT_FLOAT_EQ(project->tempos[0]->tempo(), 120.0f);
  // Tick 480 at 240 ticks a quarter is 960 in the song's 480.
  EXPECT_EQ(project->tempos[1]->pos(), 960);
  EXPECT_NEAR(project->tempos[1]->tempo(), 96.5f, 0.001f);
  ASSERT_EQ(project->patterns.size(), 2);
  // One name per pattern: the conductor track has no notes, so its name is dropped, and the
  // unnamed track gives an empty string.
  EXPECT_EQ(project->track_names, (QList<QString>{QString(), QStringLiteral("second")}));
}

TEST(MidiImport, FileWithoutNotesGivesNoPatterns) {
  const auto project = ReadUnclipped(File(480, {Track({{0, SetTempo(500000)}})}));
  ASSERT_TRUE(project);
  EXPECT_TRUE(project->patterns.isEmpty());
  EXPECT_EQ(project->tempos.size(), 1);
}

TEST(MidiImport, RefusesWhatItCannotScaleOrHold) {
  const QList<TimedMessage> notes = Notes({{0, 480, 60}});
  // The first division is zero, which cannot divide; the second has its top bit set, which in the
  // MIDI file format means frame-based time and not ticks a quarter. The third file ends after the
  // chunk's name.
  for (const QByteArray& bytes :
       {Header(0, 1, 0) + Track(notes), Header(0, 1, 0xE728) + Track(notes), QByteArray("MThd"),
        // Tick 2^28 at one tick per quarter leaves the song's range.
        File(1, {Track(Notes({{1 << 28, (1 << 28) + 1, 60}}))}),
        // A pattern longer than a song file may hold.
        File(480, {Track(Notes({{0, (1 << 24) + 1, 60}}))})}) {
    EXPECT_EQ(ReadUnclipped(bytes), nullptr);
  }
}

}  // namespace
}  // namespace cantiva
