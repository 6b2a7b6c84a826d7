// cantiva-project: reads a song file of any kind the project reader accepts.
//
//   cantiva-project print [--full] FILE  prints the song as JSON on standard output; with
//                                        --full every curve value, every vibrato and the
//                                        opened file's path as well
//   cantiva-project save FILE OUTPUT     writes the song to OUTPUT as a ".mela3" project file
//   cantiva-project export-midi FILE OUT writes the song's singing patterns to OUT as a MIDI
//                                        file, as the editor's MIDI export does
//   cantiva-project print-midi MIDI      prints what the MIDI file reads as (tempos, track
//                                        names, patterns and notes) as JSON, as the editor's
//                                        MIDI import reads it at position 0
//
// When FILE cannot be opened, prints the read error's code and text on standard error and
// exits with status 1; a failed save or export and an unreadable MIDI file exit with status 1
// too, and bad usage with 2.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>
#include <cstdio>

#include "midi_project_json.h"
#include "song_json.h"
#include "tool_usage.h"
#include "util/command_line.h"
#include "util/pinyin/pinyin.h"
#include "works/midi/midi_song_reader.h"
#include "works/midi/midi_song_writer.h"
#include "works/project/project_file_manager.h"

namespace {

constexpr char kFullOption[] = "--full";

constexpr char kUsage[] =
    "usage: cantiva-project print [--full] FILE\n       cantiva-project save FILE OUTPUT\n"
    "       cantiva-project export-midi FILE OUT\n       cantiva-project print-midi MIDI\n";

void PrintJson(const QJsonObject& object) {
  const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Indented);
  std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
}

int PrintMidi(const QString& path) {
  QFile file(path);
  std::shared_ptr<cantiva::MidiProject> project;
  if (file.open(QIODevice::ReadOnly)) {
    cantiva::Pinyin::EnsureLoaded();
    project = cantiva::ReadMidiProject(file.readAll(), cantiva::MidiPlacement{});
  }
  if (!project) {
    std::fputs("解析midi文件失败\n", stderr);
    return 1;
  }
  PrintJson(cantiva::MidiProjectToJson(*project));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  cantiva::cli::InitLogging(argv[0], google::GLOG_WARNING);
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  const bool full = args.size() == 3 && args[0] == QLatin1String("print") &&
                    args[1] == QLatin1String(kFullOption);
  if (full) args.removeAt(1);
  const bool print = args.size() == 2 && args[0] == QLatin1String("print");
  const bool save = args.size() == 3 && args[0] == QLatin1String("save");
  const bool export_midi = args.size() == 3 && args[0] == QLatin1String("export-midi");
  if (args.size() == 2 && args[0] == QLatin1String("print-midi")) return PrintMidi(args[1]);
  if (!print && !save && !export_midi) return cantiva::tool::PrintUsage(kUsage, false);

  const auto work = cantiva::cli::OpenSongFile(args[1]);
  if (!work) return 1;
  if (save) return cantiva::ProjectFileManager().WriteWorkFile(work, args[2]) ? 0 : 1;
  if (export_midi) {
    return cantiva::WriteSongAsMidi(*work, QFile::encodeName(args[2]).toStdString()) ? 0 : 1;
  }
  const auto detail = full ? cantiva::SongDetail::kFull : cantiva::SongDetail::kSummary;
  PrintJson(cantiva::SongToJson(*work, detail));
  return 0;
}
