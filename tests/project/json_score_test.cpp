/*
 * Checks how a JSON score becomes a song: which scores are refused and with what code, which
 * defaults fill the gaps, and how positions, lyrics and pinyin are converted. Small builders make
 * the JSON text, the fixture's Import hands it to ParseScore and checks the code, and the tests
 * then look at the first singing pattern of the song they get back. Positions are in score units
 * that depend on the beat unit: 120 ticks for a quarter and 60 for an eighth. Pinyin depends on a
 * table object shared through an instance, which two tests replace for their own duration.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "song_fixture.h"
#include "util/pinyin/pinyin.h"
#include "util/pitch_util.h"
#include "util/scoped_instance_override.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_limits.h"

namespace cantiva {
namespace {

// A null text or pinyin leaves the key out altogether, which is how a test asks for the reader's
// default.
QJsonObject NoteJson(double position, double duration, const char* text = nullptr,
                     const char* pinyin = nullptr) {
  QJsonObject note{{"position", position}, {"duration", duration}, {"pitch", "C4"}};
  if (text != nullptr) note["text"] = QString::fromUtf8(text);
  if (pinyin != nullptr) note["pinyin"] = pinyin;
  return note;
}

// The score is taken by value, so settings such as the beat unit are kept and the notes are added
// beside them.
QByteArray ScoreJson(QJsonObject score, const QJsonArray& notes) {
  // The outer braces make the notes one utterance, giving the nested form [[note, note]].
  score["utterances"] = QJsonArray{notes};
  return QJsonDocument(score).toJson();
}

class JsonScoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<Work> Import(const QByteArray& json, int expected_code = 0) {
    // Starts as an error, so a success has to write code 0 and cannot pass by leaving the object
    // alone.
    WorksParseError error(WorksParseError::kUnknown);
    auto work = ProjectFileManager().ParseScore(json, &error);
    EXPECT_EQ(error.code(), expected_code) << error.errorString().toStdString();
    // A song comes back exactly when the code is 0. These checks do not stop the test, so callers
    // assert the returned pointer before using it.
    EXPECT_EQ(static_cast<bool>(work), expected_code == 0);
    return work;
  }
};

TEST_F(JsonScoreTest, ScoresThatGiveNoSongAreRefused) {
  struct Case {
    const char* json;
    int code;
  };
  // Code 3 is text that is no JSON object, 4 a score without a note, 5 a length or bar that cannot
  // be used, and 7 a tempo outside 30 to 400. An empty object counts as a note, so [[{}]] leaves
  // the other setting as the sole reason for refusal.
  const Case cases[] = {
      {"{", 3},
      {"[1, 2]", 3},
      {"{}", 4},
      {R"({"utterances": []})", 4},
      {R"({"utterances": [[{"pitch": "rest", "position": 0}]]})", 4},
      {R"({"utterances": [1, [], "x"]})", 4},
      {R"({"bpm": 29.9, "utterances": [[{}]]})", 7},
      {R"({"bpm": 400.5, "utterances": [[{}]]})", 7},
      // Bars are measured in beats: none per bar is no time signature at all.
      {R"({"n_beats_one_measure": 0, "utterances": [[{}]]})", 5},
      {R"({"n_beats_one_measure": -2, "utterances": [[{}]]})", 5},
      // Lengths no pattern can hold are refused before anything is made of them.
      {R"({"n_measure": 2000000000, "n_beats_one_measure": 2000000, "utterances": [[{}]]})", 5},
      {R"({"n_measure": -1, "utterances": [[{}]]})", 5},
      {R"({"utterances": [[{"position": 0}, {"position": 1e300}]]})", 5},
      {R"({"utterances": [[{"position": 0, "duration": 1e12}]]})", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Import(c.json, c.code);
  }
}

// A score of more notes than a pattern may hold is refused with the count, as a project is.
TEST_F(JsonScoreTest, MoreNotesThanAPatternMayHoldAreRefusedWithTheirReason) {
  // The limit itself must open and one more must not, which pins the comparison to the exact
  // count.
  for (const int count : {kMaxPatternNotes, kMaxPatternNotes + 1}) {
    QJsonArray notes;
    // Each note starts where the one before it ends, so the count is all that separates the two
    // scores.
    for (int i = 0; i < count; ++i) notes.append(NoteJson(i, 1, "啦"));
    WorksParseError error(WorksParseError::kUnknown);
    const auto work = ProjectFileManager().ParseScore(ScoreJson({}, notes), &error);
    if (count == kMaxPatternNotes) {
      EXPECT_TRUE(work);
      continue;
    }
    EXPECT_FALSE(work);
    EXPECT_EQ(error.code(), WorksParseError::kProtoParseFailed);
    EXPECT_EQ(error.detail(), QString::fromUtf8("音符数量超过上限（20000）"));
  }
}

TEST_F(JsonScoreTest, SettingsAndDefaults) {
  // A tempo given as a string and a beat unit with a capital letter are not recognised. Both fall
  // back, to 120 and to a quarter, without an error.
  const auto defaults = Import(R"({"bpm": "130", "beat_unit": "Eighth", "utterances": [[{}]]})");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_EQ(defaults->GetBeatByIndex(0)->x(), 1);
  EXPECT_EQ(defaults->GetBeatByIndex(0)->y(), 4);
  EXPECT_EQ(defaults->GetToneByIndex(0)->tone(), "C大调");
  ASSERT_EQ(defaults->TrackSize(), 1);
  const auto track = std::static_pointer_cast<SingTrack>(defaults->GetTrackByIndex(0));
  EXPECT_EQ(track->color(), "#EC8E59");
  EXPECT_EQ(track->singer_id(), "f532206c-47de-4103-9017-cbb91b3f9366");
  const auto note = test::FirstSingPattern(*defaults)->GetNote(0);
  // The empty note has no pitch, and C5 is what it gets.
  EXPECT_EQ(note->pitch(), PitchUtil::instance()->GetPitch("C5"));

  // 400 is the highest tempo accepted, and the clef's letter becomes the key of the song.
  const auto set = Import(
      R"({"bpm": 400, "beat_unit": "eighth", "n_beats_one_measure": 6, "clef": "F",
          "utterances": [[{}]]})");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->GetTempoByIndex(0)->tempo(), 400.0f);
  EXPECT_EQ(set->GetBeatByIndex(0)->x(), 6);
  EXPECT_EQ(set->GetBeatByIndex(0)->y(), 8);
  EXPECT_EQ(set->GetToneByIndex(0)->tone(), "F大调");
  // 6 beats of 4 units of 60 ticks make a bar of 1440, and the default length is three such bars,
  // 4320 ticks.
  EXPECT_EQ(test::FirstSingPattern(*set)->real_dur(), 6 * 12 * 60) << "bars of eighths";
}

TEST_F(JsonScoreTest, PositionsCountFromTheFirstElementInScoreUnits) {
  // The rest is listed second but lies earliest, so it sets the origin although it makes no note:
  // (8 - 4) * 120 = 480 ticks, and the length is 2 * 120 = 240.
  const auto work =
      Import(ScoreJson({}, {NoteJson(8, 2), QJsonObject{{"position", 4}, {"pitch", "rest"}}}));
  ASSERT_TRUE(work);
  const auto pattern = test::FirstSingPattern(*work);
  ASSERT_EQ(pattern->NoteCount(), 1);
  EXPECT_EQ(pattern->GetNote(0)->pos(), 480);
  EXPECT_EQ(pattern->GetNote(0)->dur(), 240);
  EXPECT_EQ(pattern->GetNote(0)->pitch(), PitchUtil::instance()->GetPitch("C4"));

  // An eighth halves the unit to 60 ticks, so the second note starts at (8 - 4) * 60 = 240.
  const auto eighths =
      Import(ScoreJson({{"beat_unit", "eighth"}}, {NoteJson(4, 1), NoteJson(8, 2)}));
  ASSERT_TRUE(eighths);
  const auto eighth_note = test::FirstSingPattern(*eighths)->GetNote(1);
  EXPECT_EQ(eighth_note->pos(), 240);
  EXPECT_EQ(eighth_note->dur(), 120);
}

TEST_F(JsonScoreTest, SlursAndLyrics) {
  QJsonObject first = NoteJson(0, 4, "我", "wo");
  // There is no earlier note to slur from, so this flag has no effect and the note keeps its
  // lyric.
  first["is_slur"] = true;
  QJsonObject slurred = NoteJson(4, 4, "你", "ni");
  slurred["is_slur"] = true;
  const auto work =
      Import(ScoreJson({}, {first, slurred, NoteJson(8, 4, "你好", "nihao"),
                            NoteJson(12, 4, "la", "la"), NoteJson(16, 4, "好", "hao")}));
  ASSERT_TRUE(work);
  const auto pattern = test::FirstSingPattern(*work);
  ASSERT_EQ(pattern->NoteCount(), 5);
  // A slurred note gets "-" for both lyric and pinyin. A text of two characters or of Latin
  // letters becomes 啦, while the pinyin given with it is kept.
  const std::pair<const char*, const char*> expected[] = {
      {"我", "wo"}, {"-", "-"}, {"啦", "nihao"}, {"啦", "la"}, {"好", "hao"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pattern->GetNote(i)->lyric(), QString::fromUtf8(expected[i].first)) << i;
    EXPECT_EQ(pattern->GetNote(i)->pronouncing(), QString::fromUtf8(expected[i].second)) << i;
  }
}

TEST_F(JsonScoreTest, MissingPinyinIsReadFromTheWholeLyric) {
  PinyinTables tables;
  tables.LoadBuiltIn();
  ASSERT_TRUE(tables.ready());
  // Declared after the tables, so the override ends before the tables it points to are destroyed.
  const ScopedInstanceOverride<PinyinTables> scoped(&tables);
  const auto work = Import(ScoreJson({}, {NoteJson(0, 4, "长"), NoteJson(4, 4, "大", "la")}));
  ASSERT_TRUE(work);
  const auto pattern = test::FirstSingPattern(*work);
  EXPECT_EQ(pattern->GetNote(0)->pronouncing(), "zhang") << "read as the word 长大";
  EXPECT_EQ(pattern->GetNote(1)->pronouncing(), "da") << "a given \"la\" is replaced too";
  // A given pinyin other than "la" is kept, even where the tables would read the character
  // differently.
  const auto kept = Import(ScoreJson({}, {NoteJson(0, 4, "长"), NoteJson(4, 4, "大", "tai")}));
  ASSERT_TRUE(kept);
  EXPECT_EQ(test::FirstSingPattern(*kept)->GetNote(1)->pronouncing(), "tai");
}

TEST_F(JsonScoreTest, WithoutLyricTablesMissingPinyinStaysLa) {
  PinyinTables unloaded;
  const ScopedInstanceOverride<PinyinTables> scoped(&unloaded);
  const auto work = Import(ScoreJson({}, {NoteJson(0, 4, "长")}));
  ASSERT_TRUE(work);
  EXPECT_EQ(test::FirstSingPattern(*work)->GetNote(0)->pronouncing(), "la");
}

TEST_F(JsonScoreTest, SongGrowsToItsLastNote) {
  // The last note ends at 80 * 120 + 3.3334 * 120 = 10000.008 ticks, taken as 10000. That is
  // beyond the default length, so the pattern grows to it.
  const auto work = Import(ScoreJson({}, {NoteJson(0, 4), NoteJson(80, 3.3334)}));
  ASSERT_TRUE(work);
  const auto pattern = test::FirstSingPattern(*work);
  EXPECT_EQ(pattern->real_dur(), 10000);
  EXPECT_EQ(pattern->play_dur(), 10000);
  EXPECT_EQ(work->duration(), 10480);
  const auto short_song = Import(ScoreJson({}, {NoteJson(0, 4)}));
  ASSERT_TRUE(short_song);
  // One beat of 480 ticks does not fill the default of 3 * 480, so the pattern keeps 1440. The
  // song is 480 ticks longer than its pattern here, as above.
  EXPECT_EQ(test::FirstSingPattern(*short_song)->real_dur(), 1440);
  EXPECT_EQ(short_song->duration(), 1920);
}

TEST_F(JsonScoreTest, TextEntryPointReadsTheSame) {
  WorksParseError error(WorksParseError::kUnknown);
  EXPECT_TRUE(ProjectFileManager().ParseScoreFromString(R"({"utterances": [[{}]]})", &error));
  EXPECT_EQ(error.code(), 0);
  // The error pointer may be null, in which case a refusal shows in the empty result alone.
  EXPECT_FALSE(ProjectFileManager().ParseScoreFromString("{}", nullptr));
}

}  // namespace
}  // namespace cantiva
