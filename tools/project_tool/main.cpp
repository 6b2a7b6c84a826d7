// cantiva-project: reads a song file of any kind the project reader accepts.
//
//   cantiva-project print [--full] FILE  prints the song as JSON on standard output; with
//                                        --full every curve value, every vibrato and the
//                                        opened file's path as well
//   cantiva-project save FILE OUTPUT     writes the song to OUTPUT as a ".mela3" project file
//
// When FILE cannot be opened, prints the read error's code and text on standard error and
// exits with status 1; a failed save exits with status 1 too, and bad usage with 2.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>
#include <cstdio>

#include "song_json.h"
#include "util/command_line.h"
#include "works/project/project_file_manager.h"

namespace {

constexpr char kFullOption[] = "--full";

constexpr char kUsage[] =
    "usage: cantiva-project print [--full] FILE\n       cantiva-project save FILE OUTPUT\n";

}  // namespace

int main(int argc, char** argv) {
  if (cantiva::cli::AsksForHelp(argc, argv)) return cantiva::cli::PrintUsage(kUsage, true);
  cantiva::cli::InitLogging(argv[0], google::GLOG_WARNING);
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  const bool full = args.size() == 3 && args[0] == QLatin1String("print") &&
                    args[1] == QLatin1String(kFullOption);
  if (full) args.removeAt(1);
  const bool print = args.size() == 2 && args[0] == QLatin1String("print");
  const bool save = args.size() == 3 && args[0] == QLatin1String("save");
  if (!print && !save) return cantiva::cli::PrintUsage(kUsage, false);

  const auto work = cantiva::cli::OpenSongFile(args[1]);
  if (!work) return 1;
  if (save) return cantiva::ProjectFileManager().WriteWorkFile(work, args[2]) ? 0 : 1;
  const auto detail = full ? cantiva::SongDetail::kFull : cantiva::SongDetail::kSummary;
  const QByteArray json =
      QJsonDocument(cantiva::SongToJson(*work, detail)).toJson(QJsonDocument::Indented);
  std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
  return 0;
}
