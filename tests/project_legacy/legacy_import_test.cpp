/*
 * Builds legacy models in memory, imports them and checks the song that comes out: its tempos,
 * beats, tracks, notes, syllables, pattern lengths and pitch curves. Most tests go through a whole
 * legacy file, while the head tag tests hand the model straight to WorkFromLegacyModel. The
 * fixture loads the pinyin tables once for the suite and each test runs with them as the
 * overriding instance, since the expected syllables depend on them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "legacy_file.h"
#include "log_capture.h"
#include "util/pinyin/pinyin.h"
#include "util/scoped_instance_override.h"
#include "works/project/legacy_project_mapping.h"
#include "works/project/project_file_manager.h"
#include "works/project/score_import_constants.h"

namespace cantiva {
namespace {

using test::LegacyModel;
using test::LegacySingingTrack;
using test::PatternOf;

class LegacyImportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables_ = new PinyinTables;
    tables_->LoadBuiltIn();
  }
  static void TearDownTestSuite() {
    delete tables_;
    tables_ = nullptr;
  }

  // A fatal failure here keeps the test body from running, so no test compares syllables when the
  // tables failed to load.
  void SetUp() override { ASSERT_TRUE(tables_->ready()); }

  static PinyinTables* tables_;
  // gtest builds the fixture after SetUpTestSuite, so tables_ is already set when this initializer
  // reads it. The override is destroyed with each test's fixture, before TearDownTestSuite deletes
  // the tables.
  const ScopedInstanceOverride<PinyinTables> scoped_{tables_};
};

PinyinTables* LegacyImportTest::tables_ = nullptr;

QStringList Lyrics(const SingPattern& pattern) {
  QStringList lyrics;
  for (const auto& note : pattern.notes()) lyrics.append(note->lyric());
  return lyrics;
}

QStringList Pronunciations(const SingPattern& pattern) {
  QStringList syllables;
  for (const auto& note : pattern.notes()) syllables.append(note->pronouncing());
  return syllables;
}

TEST_F(LegacyImportTest, FileOpensAsASongWithTracksNotesLyricsTemposAndPitch) {
  // The notes join up at 480 and 960 and the last ends at 1440, which is the pattern length
  // expected below.
  auto lead = LegacySingingTrack({{0, 480, 72, "长"}, {480, 480, 74, "大"}, {960, 480, 74, "-"}},
                                 {{1920, 7000}, {1930, 7250}, {1950, 7450}, {1960, 1000}});
  lead->name = QStringLiteral("主唱");
  lead->volume = 0.5;
  lead->pan = -0.25;
  lead->mute = true;
  auto harmony = LegacySingingTrack({{0, 1920, 60, "a你b"}});
  harmony->solo = true;
  // The instrument track sits between the singing ones, so the harmony must move up from index 2
  // to index 1 in the song.
  Brisk::CvAppModel model =
      LegacyModel({lead, QSharedPointer<Brisk::CvInstrumentTrack>::create(), harmony});
  // A tempo is placed by tick but a beat by bar index: the second tempo is 90 BPM from tick 1920,
  // the second beat 3/4 from bar 2.
  model.tempoList = {{false, 0, 12050}, {false, 1920, 9000}};
  model.beatList = {{false, 0, 4, 4}, {false, 2, 3, 4}};

  QTemporaryDir dir;
  const QString path = dir.filePath("song.mela");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::LegacyFile(model));
  }
  // Starts as kUnknown so that kNoError below shows the import set the code itself.
  WorksParseError error(WorksParseError::kUnknown);
  const auto work = ProjectFileManager().ParseWorkFile(path, &error);
  ASSERT_TRUE(work);
  EXPECT_EQ(error.code(), WorksParseError::kNoError);

  ASSERT_EQ(work->TempoSize(), 2);
  EXPECT_EQ(work->GetTempoByIndex(0)->tempo(), 120.5f);
  EXPECT_EQ(work->GetTempoByIndex(1)->pos(), 1920);
  EXPECT_EQ(work->GetTempoByIndex(1)->tempo(), 90.0f);
  ASSERT_EQ(work->BeatSize(), 2);
  EXPECT_EQ(work->GetBeatByIndex(1)->bar_index(), 2);
  EXPECT_EQ(work->GetBeatByIndex(1)->x(), 3);
  ASSERT_EQ(work->ToneSize(), 1);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "-");
  EXPECT_EQ(work->master().volume(), 1.0f);
  EXPECT_EQ(work->loop_start(), 0);
  EXPECT_EQ(work->loop_end(), 7680);
  // The song lasts 480 ticks longer than its longest pattern, here the harmony's 1920.
  EXPECT_EQ(work->duration(), 1920 + 480);

  ASSERT_EQ(work->TrackSize(), 2) << "the instrument track is left out";
  const auto tracks = test::SingTracks(*work);
  ASSERT_EQ(tracks.size(), 2);
  EXPECT_EQ(tracks[0]->name(), QStringLiteral("主唱"));
  EXPECT_EQ(tracks[0]->volume(), 0.5f);
  EXPECT_EQ(tracks[0]->pan(), -0.25f);
  EXPECT_TRUE(tracks[0]->mute());
  EXPECT_FALSE(tracks[0]->solo());
  EXPECT_TRUE(tracks[1]->solo());
  for (const auto& track : tracks) {
    EXPECT_EQ(track->singer_id(), kImportedScoreSingerId);
    // Seven characters is the length of a #rrggbb text. The colours themselves are not fixed here,
    // only that the two tracks differ.
    EXPECT_EQ(track->color().size(), 7);
  }
  EXPECT_NE(tracks[0]->color(), tracks[1]->color());

  const auto lead_pattern = PatternOf(*work, 0);
  ASSERT_TRUE(lead_pattern);
  EXPECT_EQ(lead_pattern->real_pos(), 0);
  EXPECT_EQ(lead_pattern->real_dur(), 1440);
  EXPECT_EQ(lead_pattern->singer_id(), kImportedScoreSingerId);
  EXPECT_EQ(Lyrics(*lead_pattern), QStringList({"长", "大", "-"}));
  EXPECT_EQ(Pronunciations(*lead_pattern), QStringList({"zhang", "da", ""}))
      << "read as the word 长大; the slur takes the empty syllable";
  // A legacy key is 12 above the song's pitch, so 72 becomes 60 and 74 becomes 62.
  EXPECT_EQ(lead_pattern->GetNote(0)->pitch(), 60);
  EXPECT_EQ(lead_pattern->GetNote(1)->pitch(), 62);
  EXPECT_EQ(lead_pattern->GetNote(1)->pos(), 480);
  EXPECT_EQ(lead_pattern->GetNote(1)->dur(), 480);
  EXPECT_EQ(lead_pattern->GetNote(0)->invalid_type(), Note::kValid);

  // Points count from the end of the first 4/4 bar: 1920 is dropped, 1930 becomes the node
  // (10, 61.5), 1950 (30, 63.5) and 1960 with value 1000 the end of the run (40, -1).
  const QList<float>& pitch = lead_pattern->GetCurve(CurveType::kPitch);
  // The curve is indexed by tick within the pattern. A point's value becomes value / 100 - 11, a
  // shift of 11 where keys shift by 12: 7250 gives 61.5 and 7450 gives 63.5. Between two nodes the
  // curve is linear, so tick 20, halfway from 10 to 30, holds 62.5. Nothing is drawn towards the
  // end node at 40, so tick 35 is already -1.
  EXPECT_EQ(pitch[0], -1.0f);
  EXPECT_EQ(pitch[9], -1.0f);
  EXPECT_EQ(pitch[10], 61.5f);
  EXPECT_FLOAT_EQ(pitch[20], 62.5f);
  EXPECT_EQ(pitch[30], 63.5f);
  EXPECT_EQ(pitch[35], -1.0f);
  EXPECT_EQ(pitch[40], -1.0f);

  const auto harmony_pattern = PatternOf(*work, 1);
  ASSERT_TRUE(harmony_pattern);
  EXPECT_EQ(harmony_pattern->real_dur(), 1920);
  EXPECT_EQ(Lyrics(*harmony_pattern), QStringList({"你"}));
  EXPECT_EQ(Pronunciations(*harmony_pattern), QStringList({"ni"}));
  EXPECT_EQ(harmony_pattern->GetNote(0)->pitch(), 48);
}

TEST_F(LegacyImportTest, LyricsKeepOnlyChineseCharacters) {
  const auto work = test::Import(LegacyModel(
      {LegacySingingTrack(
           {{0, 480, 72, "a你b"}, {480, 480, 72, "ab"}, {960, 480, 72, ""}, {1440, 480, 72, "-"}}),
       LegacySingingTrack({{0, 480, 72, "你好"}, {480, 480, 72, "-"}})}));
  ASSERT_TRUE(work);
  const auto one_per_note = PatternOf(*work, 0);
  ASSERT_TRUE(one_per_note);
  // Letters around a character are cut away, a lyric left with nothing becomes 啦, and a lone "-"
  // stays as the slur.
  EXPECT_EQ(Lyrics(*one_per_note), QStringList({"你", "啦", "啦", "-"}));
  EXPECT_EQ(Pronunciations(*one_per_note), QStringList({"ni", "la", "la", ""}));
  // Three syllables for two notes: each note keeps the reading of its own lyric.
  const auto two_in_one = PatternOf(*work, 1);
  ASSERT_TRUE(two_in_one);
  EXPECT_EQ(Lyrics(*two_in_one), QStringList({"你好", "-"}));
  // 你好 on one note takes only its first syllable, and the slur reads "-" here instead of the empty
  // syllable it gets when syllables and notes match one to one.
  EXPECT_EQ(Pronunciations(*two_in_one), QStringList({"ni", "-"}));
}

TEST_F(LegacyImportTest, SongWithoutSingingTracksHasNoTracks) {
  const auto work = test::Import(LegacyModel({QSharedPointer<Brisk::CvInstrumentTrack>::create()}));
  ASSERT_TRUE(work);
  EXPECT_EQ(work->TrackSize(), 0);
  // With no patterns the length counts as 0, and the same 480 ticks are added.
  EXPECT_EQ(work->duration(), 480);
  EXPECT_EQ(work->loop_start(), 0);
  // The same loop end as for the song of 2400 ticks above, so it does not follow the duration.
  EXPECT_EQ(work->loop_end(), 7680);
  ASSERT_EQ(work->ToneSize(), 1);
  EXPECT_EQ(work->GetToneByIndex(0)->bar_index(), 0);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "-");
}

// A track's pattern is as long as the furthest last-note end of it and the tracks before it.
TEST_F(LegacyImportTest, PatternsReachTheFurthestLastNoteSoFar) {
  struct Case {
    QList<int> last_note_ends;
    QList<int> pattern_lengths;
    int duration;
  };
  // The maximum is carried forward only: in {3840, 1920} the second pattern is stretched to 3840,
  // while in {1920, 3840} the first stays at 1920. A first track without notes has nothing to
  // carry and gets 0. Each duration is the greatest length plus 480, as in 3840 + 480 = 4320.
  for (const Case& c : {Case{{3840, 1920}, {3840, 3840}, 4320},
                        Case{{1920, 3840}, {1920, 3840}, 4320}, Case{{-1, 960}, {0, 960}, 1440}}) {
    QList<QSharedPointer<Brisk::CvITrack>> tracks;
    for (int end : c.last_note_ends) {
      // -1 stands for a track without notes.
      tracks.append(end < 0 ? LegacySingingTrack({})
                            : LegacySingingTrack({{0, 480, 72, "啦"}, {end - 480, 480, 72, "啦"}}));
    }
    const auto work = test::Import(LegacyModel(tracks));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->duration(), c.duration);
    for (int i = 0; i < c.pattern_lengths.size(); ++i) {
      ASSERT_TRUE(PatternOf(*work, i));
      EXPECT_EQ(PatternOf(*work, i)->real_dur(), c.pattern_lengths[i]) << i;
    }
  }
}

TEST_F(LegacyImportTest, PitchPointsCountFromTheEndOfTheFirstBar) {
  struct Case {
    QList<Brisk::CvSongBeat> beats;
    int first_bar;
  };
  // The first bar is 1920 * numerator / denominator ticks, so 3/4 and 6/8 both give 1440, and an
  // empty beat list counts as 4/4. In the last case the beat with a zero denominator is passed
  // over and the 2/4 after it gives 960.
  for (const Case& c : {Case{{{false, 0, 4, 4}}, 1920}, Case{{{false, 0, 3, 4}}, 1440},
                        Case{{{false, 0, 6, 8}}, 1440}, Case{{}, 1920},
                        Case{{{false, 0, 4, 0}, {false, 1, 2, 4}}, 960}}) {
    SCOPED_TRACE(c.first_bar);
    Brisk::CvAppModel model = LegacyModel({LegacySingingTrack(
        {{0, 3840, 72, "啦"}},
        {{c.first_bar, 8000}, {c.first_bar + 10, 7250}, {c.first_bar + 20, 1000}})});
    // Replaces the 4/4 that LegacyModel puts in, which matters for the case without beats.
    model.beatList = c.beats;
    const auto work = test::Import(model);
    ASSERT_TRUE(work);
    const QList<float>& pitch = PatternOf(*work, 0)->GetCurve(CurveType::kPitch);
    EXPECT_EQ(pitch[0], -1.0f) << "the point at the bar line is dropped";
    EXPECT_EQ(pitch[10], 61.5f);
    EXPECT_EQ(pitch[15], -1.0f);
    EXPECT_EQ(pitch[20], -1.0f) << "a value below 0 ends the edited run";
  }
}

// Many tracks, each with its own pitch edits: every pattern's curve holds its own track's
// edits and nothing of another's, however the writing of them is shared out.
TEST_F(LegacyImportTest, EachTrackKeepsItsOwnPitchEdits) {
  constexpr int kTracks = 9;
  constexpr int kFirstBar = 1920;
  QList<QSharedPointer<Brisk::CvITrack>> tracks;
  for (int t = 0; t < kTracks; ++t) {
    // Track 3, for example, runs from tick 40 at 63 to tick 60 at 65. Every track's points lie on
    // the same line, 59 + tick / 10, so overlapping neighbours agree in value. What tells an edit
    // from a neighbouring track is therefore the -1 expected just before the run and just after
    // it.
    const int start = 10 + 10 * t;
    tracks.append(LegacySingingTrack(
        {{0, 960, 72, "啦"}},
        {{kFirstBar + start, 7100 + 100 * t}, {kFirstBar + start + 20, 7300 + 100 * t}}));
  }
  const auto work = test::Import(LegacyModel(tracks));
  ASSERT_TRUE(work);
  for (int t = 0; t < kTracks; ++t) {
    SCOPED_TRACE(t);
    const QList<float>& pitch = PatternOf(*work, t)->GetCurve(CurveType::kPitch);
    const int start = 10 + 10 * t;
    EXPECT_EQ(pitch[start - 1], -1.0f);
    EXPECT_EQ(pitch[start], 60.0f + t);
    EXPECT_EQ(pitch[start + 10], 61.0f + t);
    EXPECT_EQ(pitch[start + 20], 62.0f + t);
    EXPECT_EQ(pitch[start + 21], -1.0f);
  }
}

TEST_F(LegacyImportTest, NotesWithAHeadTagAreLeftOut) {
  auto track = LegacySingingTrack({{0, 480, 72, "你"}, {480, 480, 72, "好"}});
  track->noteList[1].headTag = 2;
  const auto work = WorkFromLegacyModel(LegacyModel({track}));
  ASSERT_TRUE(work);
  const auto pattern = PatternOf(*work, 0);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(Lyrics(*pattern), QStringList({"你"}));
  // The tagged note still counts here: 480 + 480 = 960, although the kept note ends at 480.
  EXPECT_EQ(pattern->real_dur(), 960) << "the last note in the list sets the length";
  EXPECT_EQ(work->duration(), 960 + 480);
}

TEST_F(LegacyImportTest, AHeadTaggedLastNoteBeyondTheSongLengthLeavesTheClipToTheNotesKept) {
  test::LogCapture log;
  // 1 << 24 ticks is the longest a pattern may be, so this note would end 480 ticks past it.
  // Unlike in the test above, it cannot set the length, which falls back to 480, the end of the
  // kept note.
  auto track = LegacySingingTrack({{0, 480, 72, "你"}, {1 << 24, 480, 72, "好"}});
  track->noteList[1].headTag = 2;
  const auto work = WorkFromLegacyModel(LegacyModel({track}));
  ASSERT_TRUE(work);
  const auto pattern = PatternOf(*work, 0);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(Lyrics(*pattern), QStringList({"你"}));
  EXPECT_EQ(pattern->real_dur(), 480);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "beyond the song length"));
}

// Values the legacy tool never writes still give a song, with what the song can hold.
TEST_F(LegacyImportTest, OddValuesOpenWithoutHarm) {
  // The last note ends at 0 - 480 = -480, which comes out as a pattern length of 0 rather than a
  // negative one. The pitch points run backwards, from 3000 down to 1925.
  auto track = LegacySingingTrack({{-960, 10, 200, "啦"}, {0, -480, -5, "啦"}},
                                  {{3000, 7000}, {1930, 7250}, {1925, 7250}});
  Brisk::CvAppModel model = LegacyModel({track});
  // Tempos of zero or below and a beat with a zero numerator are left out, so both lists end up
  // empty.
  model.tempoList = {{false, 0, 0}, {false, 480, -12000}};
  model.beatList = {{false, 0, 0, 4}};
  const auto work = test::Import(model);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->TempoSize(), 0);
  EXPECT_EQ(work->BeatSize(), 0);
  const auto pattern = PatternOf(*work, 0);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->NoteCount(), 2);
  EXPECT_EQ(pattern->real_dur(), 0);
  // Key 200 is kept as a note and marked invalid rather than dropped, unlike notes beyond the song
  // length.
  EXPECT_NE(pattern->GetNote(0)->invalid_type(), Note::kValid);
}

}  // namespace
}  // namespace cantiva
