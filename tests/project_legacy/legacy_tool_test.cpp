/*
 * Runs the project tool as a separate program on legacy files and checks its exit code, its JSON
 * output and its error text. Each test writes a file into a temporary directory, has the tool
 * print it and reads back what came out. CANTIVA_PROJECT_TOOL has to be defined by the build as
 * the program to run.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "legacy_file.h"
#include "program_run.h"

namespace cantiva {
namespace {

test::ProgramRun Print(const QString& path) {
  return test::RunProgram(CANTIVA_PROJECT_TOOL, {"print", path});
}

// A short write also counts as failure. The file is closed on return, so the tool started
// afterwards sees all the bytes.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(LegacyToolTest, PrintsALegacyProjectAsASong) {
  QTemporaryDir dir;
  Brisk::CvAppModel model = test::LegacyModel(
      {test::LegacySingingTrack({{0, 480, 72, "长"}, {480, 480, 74, "大"}}, {{1930, 7250}})});
  model.tempoList.first().tempo = 12050;
  ASSERT_TRUE(WriteFile(dir.filePath("song.mela"), test::LegacyFile(model)));
  const test::ProgramRun run = Print(dir.filePath("song.mela"));
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();

  const QJsonObject song = QJsonDocument::fromJson(run.out).object();
  EXPECT_EQ(song["tempos"].toArray()[0].toObject()["bpm"].toDouble(), 120.5);
  // The notes end at 960 and the song lasts 480 ticks longer.
  EXPECT_EQ(song["duration"].toInt(), 1440);
  const QJsonArray tracks = song["tracks"].toArray();
  ASSERT_EQ(tracks.size(), 1);
  const QJsonObject pattern = tracks[0].toObject()["patterns"].toArray()[0].toObject();
  const QJsonArray notes = pattern["notes"].toArray();
  ASSERT_EQ(notes.size(), 2);
  EXPECT_EQ(notes[0].toObject()["lyric"].toString(), "长");
  EXPECT_EQ(notes[0].toObject()["pronouncing"].toString(), "zhang");
  EXPECT_EQ(notes[1].toObject()["pronouncing"].toString(), "da");
  EXPECT_EQ(notes[1].toObject()["pitch"].toInt(), 62);
  const QJsonObject pitch = pattern["curves"].toObject()["pitch"].toObject();
  // The point at 1930 lies 10 ticks past the first bar of 1920, and 7250 / 100 - 11 is 61.5.
  EXPECT_EQ(pitch["first_tick"].toInt(), 10);
  EXPECT_EQ(pitch["min"].toDouble(), 61.5);
}

TEST(LegacyToolTest, RefusedLegacyProjectPrintsTheFormatError) {
  QTemporaryDir dir;
  // Magic and version are in place, so it is the two bytes after them that get refused.
  ASSERT_TRUE(WriteFile(dir.filePath("x.mela"), test::LegacyFile(QByteArray("\x00\x01", 2))));
  const test::ProgramRun run = Print(dir.filePath("x.mela"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains("error 5: " + QByteArray("proto解析错误"))) << run.err.toStdString();
}

}  // namespace
}  // namespace cantiva
