/*
 * Runs the synth preparation tool as a separate program and checks its exit code, its JSON and its
 * error text. The tests first write an input file to the temporary directory, either a project
 * saved by ProjectFileManager or a JSON score, and then pass its path to RunTool. The JSON is read
 * in three parts that follow the preparation steps: the score, the fragments cut from it, and the
 * features made from the fragments. Exit code 0 means the JSON can be parsed, 1 that something
 * could not be opened or found, and 2 that an argument was unusable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "program_run.h"
#include "song_builder.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

test::ProgramRun RunTool(const QStringList& args) {
  return test::RunProgram(QStringLiteral(CANTIVA_SYNTH_PREP_PATH), args);
}

TEST(SynthPrepTool, PrintsScoreFragmentsAndFeaturesOfASavedSong) {
  const auto song = test::MakeSingSong({{480, 480, 60, "小"}, {960, 480, 62, "星"}});
  // Readings are cleared before the song is saved, so the phones checked below have to come from
  // the characters themselves.
  for (const auto& note : song.pattern->notes()) note->set_pronouncing(QString());
  const QString path = QDir::temp().filePath("stars.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));

  const test::ProgramRun run = RunTool({path});
  // Fatal, because without a successful run there is no JSON to look into; the tool's error text
  // is shown instead.
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();
  const QJsonArray syllables = json["score"].toObject()["syllables"].toArray();
  ASSERT_EQ(syllables.size(), 2);
  // Tick 480 is one quarter note, which lasts 0.5 s at 120 BPM.
  EXPECT_DOUBLE_EQ(json["score"].toObject()["start"].toDouble(), 0.5);
  ASSERT_EQ(json["fragments"].toArray().size(), 1);
  const QJsonObject feature = json["features"].toArray().first().toObject();
  EXPECT_EQ(feature["lyrics"].toString(), QStringLiteral("小星"));
  // Leading silence, the automatic breath before the first note, the two sung syllables
  // (phones read from the characters) and the closing silence.
  const QJsonArray features = feature["syllables"].toArray();
  ASSERT_EQ(features.size(), 5);
  EXPECT_EQ(features[0].toObject()["phones"].toArray(), (QJsonArray{3}));
  EXPECT_EQ(features[1].toObject()["phones"].toArray(), (QJsonArray{4}));
  const QJsonArray xiao = features[2].toObject()["phones"].toArray();
  ASSERT_EQ(xiao.size(), 3);
  EXPECT_NE(xiao, (QJsonArray{73, 17, 17}));
  // Two different characters must not end up with the same phones, as they would if both fell back
  // to one default.
  EXPECT_NE(xiao, features[3].toObject()["phones"].toArray());
  // The note lasts 480 ticks or 0.5 s, and 0.5 s in frames of 5 ms is 100.
  EXPECT_EQ(features[2].toObject()["notes"].toArray()[0].toObject()["frame"].toInt(), 100);
  EXPECT_EQ(features[4].toObject()["phones"].toArray(), (QJsonArray{3}));
}

// QJsonObject returns its keys sorted, so the expected lists must be in alphabetical order. A
// value that is not an object gives an empty list, which makes a missing part fail the comparison.
QStringList Keys(const QJsonValue& value) { return value.toObject().keys(); }

// Every member of the score, its fragments and features is printed; curves value by value.
TEST(SynthPrepTool, PrintsEveryMemberOfScoreFragmentsAndFeatures) {
  const auto song = test::MakeSingSong({{480, 480, 60, "小"}}, 0, 1920);
  song.pattern->GetCurve(CurveType::kPitch)[600] = 61.0f;
  const QString path = QDir::temp().filePath("members.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));
  const test::ProgramRun run = RunTool({path});
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();

  const QJsonValue score = json["score"];
  const QJsonValue fragment = json["fragments"][0];
  // Indexing a missing member or element gives an undefined value and no error, so a wrong path
  // here or in the table shows up as an empty key list under the case's name.
  const QJsonValue feature = json["features"][0];
  struct Case {
    const char* name;
    QJsonValue object;
    QStringList keys;
  };
  const QStringList syllable_keys = {"breath", "consonant", "duration",
                                     "notes",  "silence",   "start"};
  const QStringList note_keys = {
      "breath_time", "consonant_time", "duration",    "end_time_in_sec",
      "key",         "left_pitch",     "lyric",       "note_id",
      "pronouncing", "right_pitch",    "silent_time", "start_time_in_sec",
      "tone"};
  // The lists are compared whole: a member added to the tool's output fails here just as a removed
  // one does, and its key has to be put in at its sorted place.
  for (const Case& c : {
           Case{"score",
                score,
                {"curve_values", "duration", "font_ids", "pattern_id", "pattern_real_dur",
                 "pattern_real_pos", "rap", "real_duration", "real_start", "start", "syllables",
                 "user_curves", "using_note_pitch"}},
           Case{"score syllable", score["syllables"][0], syllable_keys},
           Case{"score note", score["syllables"][0]["notes"][0], note_keys},
           Case{"fragment",
                fragment,
                {"curves", "end", "fade1", "fade2", "head_pad", "start", "syllables"}},
           Case{"fragment note", fragment["syllables"][0]["notes"][0], note_keys},
           Case{"feature",
                feature,
                {"addition_hash_id",
                 "addition_reply",
                 "base_hash_id",
                 "base_reply",
                 "cache_id",
                 "curve_frames",
                 "curves",
                 "end",
                 "fade1",
                 "fade2",
                 "font_ids",
                 "fragment_end",
                 "fragment_id",
                 "fragment_start",
                 "frame_count",
                 "hash_id",
                 "head_silence",
                 "lyrics",
                 "pattern_id",
                 "pattern_real_dur",
                 "pattern_real_pos",
                 "rap",
                 "rap_reply",
                 "real_duration",
                 "real_start",
                 "set_addition",
                 "set_audio",
                 "set_base",
                 "start",
                 "syllables",
                 "tail_silence",
                 "using_note_pitch",
                 "wave_hash_id",
                 "wave_reply"}},
           Case{"feature syllable",
                feature["syllables"][0],
                {"consonant_frames", "note_id", "notes", "phones"}},
           Case{"feature note",
                feature["syllables"][0]["notes"][0],
                {"end_time_in_sec", "frame", "left_pitch", "lyric", "pitch", "right_pitch",
                 "start_time_in_sec", "tone"}},
           Case{"pattern id",
                score["pattern_id"],
                {"audio_pattern", "audio_track", "pattern", "track"}},
           Case{"font ids", feature["font_ids"], {"energy", "phone", "pitch", "power", "wave"}},
       }) {
    EXPECT_EQ(Keys(c.object), c.keys) << c.name;
  }
  // The same 1920 that was passed when the song was built, so the length survives saving and
  // loading.
  EXPECT_EQ(score["pattern_real_dur"].toInt(), 1920);
  // Checks the printed count against the real length of the array; a shortened curve would make
  // the two differ.
  EXPECT_EQ(score["user_curves"]["pitch"].toArray().size(), score["curve_values"].toInt());
  EXPECT_EQ(feature["curves"]["power"].toArray().size(), feature["curve_frames"].toInt());
  // The pitch edit at tick 600 (0.625 s) shows in the score's curve at 5 ms steps from 0.8 s
  // before the first note: 0.625 - (0.5 - 0.8) = 0.925 s, value 925 / 5 = 185.
  EXPECT_GT(score["user_curves"]["pitch"][185].toDouble(), 0.0);
  // The key check is satisfied by a null member as well. This one fixes the value: preparing a
  // song attaches no base reply.
  EXPECT_TRUE(feature["base_reply"].isNull());
}

TEST(SynthPrepTool, ScoreLyricsAreReadWithTheLyricTablesLoaded) {
  // A score without pinyin takes its readings from the lyric tables while it is opened.
  const QString path = QDir::temp().filePath("score.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"utterances": [[{"position": 0, "duration": 4, "pitch": "C4", "text": "长"},
                                 {"position": 4, "duration": 4, "pitch": "D4", "text": "大"}]]})");
  // Closing flushes the buffered text to disk; the tool is another process and could otherwise
  // read an incomplete file.
  file.close();
  const test::ProgramRun run = RunTool({path});
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  const QJsonArray syllables =
      QJsonDocument::fromJson(run.out).object()["score"].toObject()["syllables"].toArray();
  ASSERT_EQ(syllables.size(), 2);
  // Takes the reading from the first note of syllable i; a missing element gives an empty string,
  // which fails the comparison.
  const auto pronouncing = [&syllables](int i) {
    return syllables[i].toObject()["notes"].toArray()[0].toObject()["pronouncing"].toString();
  };
  // 长 can be read chang or zhang. The two notes together spell the word 长大, in which it is zhang.
  EXPECT_EQ(pronouncing(0), "zhang");
  EXPECT_EQ(pronouncing(1), "da");
}

TEST(SynthPrepTool, ReportsWhatItCannotOpenOrFind) {
  const QString broken = QDir::temp().filePath("broken.mela3");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file exists and can be read, so the failure comes from its content and not from a wrong
  // path.
  file.write("not a project");
  file.close();
  test::ProgramRun run = RunTool({broken});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.startsWith("error ")) << run.err.constData();

  const auto song = test::MakeSingSong({{480, 480, 60, "啦"}});
  const QString path = QDir::temp().filePath("one.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));
  // A well-formed number that matches nothing in this one-note song ends with 1, like the file
  // that could not be opened. The \"x\" below is no number at all and counts as wrong usage, hence
  // 2.
  run = RunTool({path, "3"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(RunTool({path, "x"}).exit_code, 2);
}

}  // namespace
}  // namespace cantiva
