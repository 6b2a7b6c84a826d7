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
  for (const auto& note : song.pattern->notes()) note->set_pronouncing(QString());
  const QString path = QDir::temp().filePath("stars.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));

  const test::ProgramRun run = RunTool({path});
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();
  const QJsonArray syllables = json["score"].toObject()["syllables"].toArray();
  ASSERT_EQ(syllables.size(), 2);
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
  EXPECT_NE(xiao, features[3].toObject()["phones"].toArray());
  EXPECT_EQ(features[2].toObject()["notes"].toArray()[0].toObject()["frame"].toInt(), 100);
  EXPECT_EQ(features[4].toObject()["phones"].toArray(), (QJsonArray{3}));
}

TEST(SynthPrepTool, ScoreLyricsAreReadWithTheLyricTablesLoaded) {
  // A score without pinyin takes its readings from the lyric tables while it is opened.
  const QString path = QDir::temp().filePath("score.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"utterances": [[{"position": 0, "duration": 4, "pitch": "C4", "text": "长"},
                                 {"position": 4, "duration": 4, "pitch": "D4", "text": "大"}]]})");
  file.close();
  const test::ProgramRun run = RunTool({path});
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  const QJsonArray syllables =
      QJsonDocument::fromJson(run.out).object()["score"].toObject()["syllables"].toArray();
  ASSERT_EQ(syllables.size(), 2);
  const auto pronouncing = [&syllables](int i) {
    return syllables[i].toObject()["notes"].toArray()[0].toObject()["pronouncing"].toString();
  };
  EXPECT_EQ(pronouncing(0), "zhang");
  EXPECT_EQ(pronouncing(1), "da");
}

TEST(SynthPrepTool, ReportsWhatItCannotOpenOrFind) {
  const QString broken = QDir::temp().filePath("broken.mela3");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a project");
  file.close();
  test::ProgramRun run = RunTool({broken});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.startsWith("error ")) << run.err.constData();

  const auto song = test::MakeSingSong({{480, 480, 60, "啦"}});
  const QString path = QDir::temp().filePath("one.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));
  run = RunTool({path, "3"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(RunTool({path, "x"}).exit_code, 2);
}

}  // namespace
}  // namespace cantiva
