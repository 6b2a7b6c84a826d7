/*
 * Runs the project tool as a separate program and checks its exit code, its output and the files
 * it saves or leaves behind. Input is written to a temporary folder, and the tool is started
 * through RunTool, or through QProcess where it has to be killed. The tests expect exit code 0 for
 * success, 1 for a file that cannot be opened or saved, and 2 for wrong arguments. Printed songs
 * go to standard output as JSON, error codes and texts to standard error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "program_run.h"
#include "song_builder.h"
#include "song_fixture.h"
#include "song_json.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

test::ProgramRun RunTool(const QStringList& arguments) {
  return test::RunProgram(CANTIVA_PROJECT_TOOL, arguments);
}

class ProjectToolTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(ProjectToolTest, PrintsTheSavedSong) {
  // The audio file has to exist before the song is opened, or its clip would be dropped and the
  // track left empty by that with it.
  ASSERT_TRUE(test::WriteBytes(Path("a.wav"), "RIFF"));
  const QString path = Path("song.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(test::MakeFullSong(Path("a.wav")), path));
  const test::ProgramRun run = RunTool({"print", path});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const auto opened = ProjectFileManager().ParseWorkFile(path, nullptr);
  ASSERT_TRUE(opened);
  const QJsonObject printed = QJsonDocument::fromJson(run.out).object();
  // The expected JSON comes from the file opened in this process, not from the song that was
  // saved, so this compares the tool with the reader.
  EXPECT_EQ(printed, SongToJson(*opened));
  EXPECT_EQ(printed["version"].toString(), "3.0.3");
  EXPECT_EQ(printed["tracks"].toArray().size(), 3);
  EXPECT_EQ(printed["tempos"].toArray()[0].toObject()["bpm"].toDouble(), 120.5);
}

TEST_F(ProjectToolTest, FullPrintAddsCurveValuesEveryVibratoAndTheFilePath) {
  // Vibratos are not saved, so every note of the file has the default one.
  test::SingSong song = test::MakeSingSong({{0, 2}, {2, 2}}, 0, 4);
  // GetCurve gives access to the pattern's own values, so this assignment edits tick 1 of the song
  // that is saved next.
  song.pattern->GetCurve(CurveType::kPitch)[1] = 60.5f;
  const QString path = Path("small.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, path));

  const test::ProgramRun full = RunTool({"print", "--full", path});
  ASSERT_EQ(full.exit_code, 0) << full.err.toStdString();
  const QJsonObject song_json = QJsonDocument::fromJson(full.out).object();
  EXPECT_EQ(song_json["project_file_path"].toString(), QDir::toNativeSeparators(path));
  const QJsonObject pattern = song_json["tracks"][0]["patterns"][0].toObject();
  // A pattern keeps one value per tick and one past its end.
  EXPECT_EQ(pattern["curves"]["pitch"]["full"].toArray(), (QJsonArray{-1, 60.5, -1, -1, -1}));
  EXPECT_EQ(pattern["curves"]["power"]["full"].toArray().size(), 5);
  for (const QJsonValue note : pattern["notes"].toArray()) {
    EXPECT_EQ(note["vibrato"].toArray(), (QJsonArray{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }

  const test::ProgramRun summary = RunTool({"print", path});
  ASSERT_EQ(summary.exit_code, 0) << summary.err.toStdString();
  const QJsonObject summary_json = QJsonDocument::fromJson(summary.out).object();
  EXPECT_FALSE(summary_json.contains("project_file_path"));
  const QJsonObject summary_pattern = summary_json["tracks"][0]["patterns"][0].toObject();
  EXPECT_FALSE(summary_pattern["curves"]["pitch"].toObject().contains("full"));
  EXPECT_FALSE(summary_pattern["notes"][0].toObject().contains("vibrato"));

  // Options must come before the path; after it, --full is an argument error.
  EXPECT_EQ(RunTool({"print", path, "--full"}).exit_code, 2);
}

TEST_F(ProjectToolTest, BrokenFilePrintsCodeAndText) {
  ASSERT_TRUE(test::WriteBytes(Path("broken.mela3"), QByteArray("\xff\xff\xff", 3)));
  const test::ProgramRun broken = RunTool({"print", Path("broken.mela3")});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_TRUE(broken.out.isEmpty());
  EXPECT_TRUE(broken.err.contains("error 5: " + QByteArray("proto解析错误")))
      << broken.err.toStdString();
  const test::ProgramRun missing = RunTool({"print", Path("missing.mela3")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(missing.err.contains("error 1: " + QByteArray("文件不存在")));
  EXPECT_EQ(RunTool({"print"}).exit_code, 2);
}

TEST_F(ProjectToolTest, SavesAScoreAsAProject) {
  // The score holds one utterance with one empty object, so the tool must manage without any of
  // that object's fields.
  ASSERT_TRUE(test::WriteBytes(Path("score.json"), R"({"bpm": 90, "utterances": [[{}]]})"));
  const test::ProgramRun run = RunTool({"save", Path("score.json"), Path("score.mela3")});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const auto work = ProjectFileManager().ParseWorkFile(Path("score.mela3"), nullptr);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->GetTempoByIndex(0)->tempo(), 90.0f);
  EXPECT_EQ(RunTool({"save", Path("score.json"), Path("none/x.mela3")}).exit_code, 1);
}

// Killed at any moment, the tool leaves nothing of its own in the temporary folder.
TEST_F(ProjectToolTest, KilledAtAnyMomentLeavesNothingInTheTemporaryFolder) {
  ASSERT_TRUE(test::WriteBytes(Path("score.json"), R"({"bpm": 90, "utterances": [[{}]]})"));
  const QStringList print = {"print", Path("score.json")};
  const QStringList save = {"save", Path("score.json"), Path("score.mela3")};
  const QString temporary = Path("tmp");
  ASSERT_TRUE(QDir().mkpath(temporary));
  // Copied from this process so that the tool finds what it normally needs; only its temporary
  // folder is redirected, to one that starts empty.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", temporary);
  for (const QStringList& arguments : {print, save}) {
    // The delays double from 5 to 320 ms, to catch the tool while starting, at work or already
    // finished.
    for (int delay_ms : {0, 5, 10, 20, 40, 80, 160, 320}) {
      SCOPED_TRACE(arguments.first().toStdString() + " killed after " + std::to_string(delay_ms));
      QProcess tool;
      tool.setProcessEnvironment(environment);
      tool.start(CANTIVA_PROJECT_TOOL, arguments);
      ASSERT_TRUE(tool.waitForStarted());
      QThread::msleep(delay_ms);
      // On Unix kill() sends SIGKILL, which a program cannot handle, so no cleanup of the tool's
      // own can run afterwards.
      tool.kill();
      // The process must be gone before the folder is listed, or it could still create a file.
      tool.waitForFinished();
      EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
    }
  }
}

}  // namespace
}  // namespace cantiva
