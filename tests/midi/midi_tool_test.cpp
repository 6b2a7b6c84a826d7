/*
 * Takes a song through the command-line project tool and back: the song is saved as a project,
 * exported to MIDI, edited by a separate Python script, and read again by the tool as JSON. Each
 * step works on the file the step before it wrote, so the save, export, edit and print are
 * asserted before going on. A second test gives the tool a broken file and checks its exit code
 * and message.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "mido_read_back.h"
#include "program_run.h"
#include "song_builder.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

test::ProgramRun RunTool(const QStringList& arguments) {
  return test::RunProgram(CANTIVA_PROJECT_TOOL, arguments);
}

QStringList NoteLines(const QJsonObject& midi_project) {
  QStringList lines;
  for (const QJsonValue& pattern : midi_project["patterns"].toArray()) {
    for (const QJsonValue& value : pattern["notes"].toArray()) {
      const QJsonObject note = value.toObject();
      // The last two go in with one call, which fills both places in a single pass, so a percent
      // sign and digit in a lyric is not taken for a place marker.
      lines.append(QStringLiteral("%1+%2 %3 %4/%5")
                       .arg(note["pos"].toInt())
                       .arg(note["dur"].toInt())
                       .arg(note["pitch"].toInt())
                       .arg(note["lyric"].toString(), note["pronunciation"].toString()));
    }
  }
  return lines;
}

TEST(MidiTool, ExportedSongEditedByAnotherProgramReadsBackWithTheEdit) {
  QTemporaryDir dir;
  auto song = test::MakeSingSong({{0, 480, 60, QStringLiteral("你")},
                                  {480, 480, 62, QStringLiteral("好")},
                                  {960, 960, 64, QStringLiteral("吗")}},
                                 1920);
  song.work->AddTempo(3840, 96.5f);
  // Cleared so that the export writes the characters themselves as lyrics, and the pinyin read
  // back at the end must come from the reader.
  for (const auto& note : song.pattern->notes()) note->set_pronouncing(QString());
  const QString project = dir.filePath("song.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(song.work, project));

  const QString exported = dir.filePath("song.mid");
  const test::ProgramRun export_run = RunTool({"export-midi", project, exported});
  ASSERT_EQ(export_run.exit_code, 0) << export_run.err.toStdString();
  EXPECT_EQ(
      test::EventLines(test::MidoDump(exported), 1),
      (QStringList{"0 track_name name=未命名", "0 set_tempo tempo=500000",
                   "0 program_change channel=0 program=0", "1920 lyrics text=你",
                   "1920 note_on channel=0 note=60 velocity=50", "2400 lyrics text=好",
                   "2400 note_on channel=0 note=60 velocity=0",
                   "2400 note_on channel=0 note=62 velocity=50", "2880 lyrics text=吗",
                   "2880 note_on channel=0 note=62 velocity=0",
                   "2880 note_on channel=0 note=64 velocity=50", "3840 set_tempo tempo=621762",
                   "3840 note_on channel=0 note=64 velocity=0", "3840 end_of_track"}));

  const QString edited = dir.filePath("edited.mid");
  // The edit raises the second note from 62 to 64 and changes the third note's lyric from 吗 to 中;
  // the other notes should read back as they were.
  const test::ProgramRun edit = test::RunProgram(
      CANTIVA_DEBIAN_PYTHON,
      {CANTIVA_MIDO_SCRIPT, "edit", exported, edited, "1", "1", "2", "2", QStringLiteral("中")});
  ASSERT_EQ(edit.exit_code, 0) << edit.err.toStdString();

  const test::ProgramRun print = RunTool({"print-midi", edited});
  ASSERT_EQ(print.exit_code, 0) << print.err.toStdString();
  const QJsonObject read = QJsonDocument::fromJson(print.out).object();
  EXPECT_EQ(read["track_names"].toArray(), QJsonArray{QStringLiteral("未命名")});
  // The tempo is stored in whole microseconds, so 96.5 returns as 60000000 / 621762, just under
  // it. The division is done in float because the JSON values are compared exactly.
  EXPECT_EQ(read["tempos"].toArray(),
            (QJsonArray{QJsonObject{{"pos", 0}, {"bpm", 120.0}},
                        QJsonObject{{"pos", 3840}, {"bpm", 60000000.0f / 621762}}}));
  EXPECT_EQ(NoteLines(read),
            (QStringList{"1920+480 60 你/ni", "2400+480 64 好/hao", "2880+960 64 中/zhong"}));
}

TEST(MidiTool, UnreadableMidiFileIsReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath("not.mid");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length is given because the text holds zero bytes, at which a plain string would end.
  // These 10 bytes break off inside the header, after its format field.
  file.write("MThd\x00\x00\x00\x06\x00\x01", 10);
  file.close();
  const test::ProgramRun run = RunTool({"print-midi", path});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("解析midi文件失败\n"));
}

}  // namespace
}  // namespace cantiva
