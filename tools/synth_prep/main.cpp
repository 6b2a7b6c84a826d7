// cantiva-synth-prep: what the synthesis service would be sent for one singing pattern.
//
//   cantiva-synth-prep FILE [TRACK [PATTERN]]
//
// Opens FILE as the editor does (any song file the project reader accepts), prepares the
// PATTERN-th pattern (default 0) of the TRACK-th singing track (default 0) and prints its
// score, fragments and fragment features as JSON. A file that cannot be opened prints the
// read error's code and text on standard error and exits with status 1; a missing pattern
// exits with 1 too, bad usage with 2.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>
#include <cstdio>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "preparation_json.h"
#include "tool_usage.h"
#include "util/command_line.h"
#include "works/bean/track/sing_track.h"

namespace {

constexpr char kUsage[] = "usage: cantiva-synth-prep FILE [TRACK [PATTERN]]\n";

bool ReadIndex(const QStringList& args, int position, int* index) {
  if (args.size() <= position) return true;
  bool ok = false;
  *index = args[position].toInt(&ok);
  return ok && *index >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  cantiva::cli::InitLogging(argv[0], google::GLOG_WARNING);
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  int track_index = 0;
  int pattern_index = 0;
  if (args.isEmpty() || args.size() > 3 || !ReadIndex(args, 1, &track_index) ||
      !ReadIndex(args, 2, &pattern_index)) {
    return cantiva::tool::PrintUsage(kUsage, false);
  }

  const auto work = cantiva::cli::OpenSongFile(args[0]);
  if (!work) return 1;
  const auto tracks = work->GetAllSingTrack();
  const auto track = tracks.value(track_index);
  const auto sing_track = std::dynamic_pointer_cast<cantiva::SingTrack>(track);
  const auto pattern = sing_track ? sing_track->GetPattern(pattern_index) : nullptr;
  if (!pattern) {
    std::fprintf(stderr, "no singing pattern %d on singing track %d\n", pattern_index, track_index);
    return 1;
  }
  // The song is prepared as the editor prepares one it opens: notes checked, breaths placed.
  work->MarkAllNotes();
  work->AutoInsertBr();

  const auto score = cantiva::ScoreUtil::ParseScore(work, pattern);
  const auto fragments = cantiva::SplitUtil::SplitFragment(score);
  const auto features = cantiva::SplitUtil::TransferFragment(score, fragments);
  const QByteArray json =
      QJsonDocument(cantiva::PreparationToJson(score, fragments, features)).toJson();
  std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
  return 0;
}
