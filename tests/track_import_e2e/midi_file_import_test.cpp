#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "hostile_midi_files.h"
#include "page_import_fixture.h"
#include "program_run.h"
#include "works/midi/midi_song_reader.h"
#include "works/project/project_file_manager.h"
#include "works/project/song_file_opener.h"

namespace cantiva::test {
namespace {

// Writes a one-track MIDI file with mido: a voice named "人声" at 90 BPM singing "你好" on
// keys 60 and 62, a quarter note each.
constexpr char kMidoWriter[] = R"(
import sys, mido
song = mido.MidiFile(ticks_per_beat=480, charset="utf-8")
voice = mido.MidiTrack()
song.tracks.append(voice)
voice.append(mido.MetaMessage("track_name", name="人声", time=0))
voice.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(90), time=0))
for lyric, key in (("你", 60), ("好", 62)):
    voice.append(mido.MetaMessage("lyrics", text=lyric, time=0))
    voice.append(mido.Message("note_on", note=key, velocity=100, time=0))
    voice.append(mido.Message("note_off", note=key, velocity=0, time=480))
song.save(sys.argv[1])
)";

// Runs other programs, so it stays out of the suites that ThreadSanitizer runs.
using TrackImportEndToEndTest = TrackPageImportTest;

// A file made by another program, through the main window's command and the file chooser,
// saved and read back by the project tool, and taken back by one undo.
TEST_F(TrackImportEndToEndTest, AMidoFileImportedThroughTheChooserIsSavedWhole) {
  OpenPage();
  const QString path = QString::fromStdString((folder_ / "mido.mid").string());
  const ProgramRun mido = RunProgram(CANTIVA_DEBIAN_PYTHON, {"-c", kMidoWriter, path});
  ASSERT_EQ(mido.exit_code, 0) << mido.err.toStdString();
  chooser_.answer = path;
  emit control_.ImportMidi();
  ASSERT_NE(ShownMidiDialog(), nullptr);
  ConfirmMidi(true, true, true, 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"导入midi"});

  const QString saved = QString::fromStdString((folder_ / "song.mela3").string());
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(work_, saved));
  const ProgramRun print = RunProgram(CANTIVA_PROJECT_TOOL, {"print", saved});
  ASSERT_EQ(print.exit_code, 0) << print.err.toStdString();
  const QJsonObject song = QJsonDocument::fromJson(print.out).object();
  const QJsonArray tempos = song["tempos"].toArray();
  ASSERT_EQ(tempos.size(), 1);
  EXPECT_EQ(tempos[0]["pos"].toInt(), 0);
  // The file stores microseconds per quarter note (666667 for 90 BPM), read to two decimals.
  EXPECT_NEAR(tempos[0]["bpm"].toDouble(), 90.0, 0.02);
  const QJsonArray tracks = song["tracks"].toArray();
  ASSERT_EQ(tracks.size(), 1);
  EXPECT_EQ(tracks[0]["name"].toString(), "人声");
  const QJsonArray patterns = tracks[0]["patterns"].toArray();
  ASSERT_EQ(patterns.size(), 1);
  QStringList notes;
  for (const QJsonValue note : patterns[0]["notes"].toArray()) {
    notes.append(QStringLiteral("%1+%2 %3 %4/%5")
                     .arg(note["pos"].toInt())
                     .arg(note["dur"].toInt())
                     .arg(note["pitch"].toInt())
                     .arg(note["lyric"].toString(), note["pronouncing"].toString()));
  }
  EXPECT_EQ(notes, (QStringList{"0+480 60 你/ni", "480+480 62 好/hao"}));

  Undo();
  EXPECT_EQ(work().TrackSize(), 0);
  EXPECT_FLOAT_EQ(FirstBpm(), 120);
  EXPECT_EQ(work().TempoSize(), 1);
}

// As many tempos as the reader takes, spread over two tracks and all after tick 0, so that the
// song keeps its own first speed at tick 0 beside them: the song saved from the import opens
// again.
TEST_F(TrackImportEndToEndTest, ASongMadeFromAMidiFileAtTheTempoLimitOpensAgain) {
  OpenPage();
  chooser_.answer = WriteFile(folder_, "tempos.mid", MidiWithTemposOverTracks(kMaxMidiTempos, 2));
  emit control_.ImportMidi();
  ASSERT_NE(ShownMidiDialog(), nullptr);
  ConfirmMidi(true, true, true, 1);
  ASSERT_EQ(work().TempoSize(), kMaxMidiTempos + 1);

  const QString saved = QString::fromStdString((folder_ / "tempos.mela3").string());
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(work_, saved));
  WorksParseError error;
  const std::shared_ptr<Work> reopened = OpenSongFile(saved, &error);
  ASSERT_TRUE(reopened) << "error " << error.code();
  EXPECT_EQ(reopened->TempoSize(), kMaxMidiTempos + 1);
  EXPECT_EQ(reopened->TrackSize(), 1);
}

}  // namespace
}  // namespace cantiva::test
