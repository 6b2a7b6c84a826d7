// Saving and opening a large song: 30 singing tracks of 4 patterns, about 20,000 notes, and
// every tick of every note edited on all three curves.
//
// Each comparison does the same work on both sides and alternates them in rounds:
// - open: the file mapped and parsed by protobuf on an arena, then each track unpacked on an
//   arena of its own that is freed before the next, exactly the messages the open decodes;
//   both free what they parsed inside the timer, and the song or tree left over outside it.
// - save to memory: the song's bytes against protobuf packing the same tracks into the model
//   and serialising it.
// - a fresh process per round for each side, so that neither finds warm caches or a heap
//   grown by the other; the open's side also reports its peak memory against the file.
// The last line gives each ratio (reference time over ours) as its median and min-max.
#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <google/protobuf/arena.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "song_generator.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

const SongShape kLargeSong{30, 4, 167, 240, QString()};

// The argument that makes the program measure one side once in a fresh process and print
// "<seconds> <peak memory growth in bytes>".
const QString kFreshArgument = QStringLiteral("--fresh-side");
const QString kFreshReference = QStringLiteral("protobuf");
const QString kFreshOpen = QStringLiteral("open");

// The resident and peak resident memory of this process, from /proc/self/status.
qint64 StatusBytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong() * 1024;
  }
  return 0;
}

// Starts a new peak of resident memory; false where the system cannot.
bool ResetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The protobuf side of an open: what the reader parses, on arenas as the reader uses them.
// False when the file cannot be mapped or parsed.
bool ArenaParseOneTrackAtATime(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  uchar* mapped = file.map(0, size);
  if (mapped == nullptr) return false;
  google::protobuf::Arena arena;
  auto* model = google::protobuf::Arena::CreateMessage<proto::AppModel>(&arena);
  const bool parsed = model->ParseFromArray(mapped, static_cast<int>(size));
  file.unmap(mapped);
  if (!parsed) return false;
  for (const google::protobuf::Any& element : model->track_list()) {
    google::protobuf::Arena track_arena;
    auto* track = google::protobuf::Arena::CreateMessage<proto::SingingTrack>(&track_arena);
    if (!element.UnpackTo(track)) return false;
    benchmark::DoNotOptimize(track);
  }
  return true;
}

// Our side of an open; the song is freed by the caller, outside any timer.
std::shared_ptr<Work> OpenSong(const QString& path) {
  return ProjectFileManager().ParseNewWorkFile(path, nullptr);
}

struct LargeSongFile {
  LargeSongFile() : work(GenerateSong(kLargeSong)), path(dir.filePath("large.mela3")) {
    ProjectFileManager().WriteWorkFile(work, path);
    bytes = QFileInfo(path).size();
  }

  QTemporaryDir dir;
  std::shared_ptr<Work> work;
  QString path;
  qint64 bytes = 0;
};

const LargeSongFile& LargeSong() {
  static const LargeSongFile song;
  return song;
}

// The song's message tree as protobuf alone holds it: the model without its tracks, and
// every track unpacked.
struct MessageTree {
  proto::AppModel model;
  std::vector<proto::SingingTrack> tracks;

  bool Parse(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !model.ParseFromString(file.readAll().toStdString()))
      return false;
    tracks.assign(static_cast<size_t>(model.track_list_size()), proto::SingingTrack());
    for (int i = 0; i < model.track_list_size(); ++i) {
      if (!model.track_list(i).UnpackTo(&tracks[static_cast<size_t>(i)])) return false;
    }
    model.clear_track_list();
    return true;
  }

  // Packs the tracks into the model and serialises it, as a writer of the tree would.
  std::string Serialize() const {
    google::protobuf::Arena arena;
    auto* packed = google::protobuf::Arena::CreateMessage<proto::AppModel>(&arena);
    packed->CopyFrom(model);
    for (const proto::SingingTrack& track : tracks) packed->add_track_list()->PackFrom(track);
    return packed->SerializeAsString();
  }
};

void SetRatioCounters(benchmark::State& state, const RatioSpread& ratio) {
  state.counters["ratio"] = ratio.median;
  state.counters["ratio_min"] = ratio.min;
  state.counters["ratio_max"] = ratio.max;
}

// The comparisons' results, for the last line.
std::vector<std::string>& RatioTexts() {
  static std::vector<std::string> texts;
  return texts;
}

void BM_OpenAgainstArenaParse(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  bool failed = false;
  const TimedSide reference{
      "protobuf",
      [&] { return WallSeconds([&] { failed |= !ArenaParseOneTrackAtATime(song.path); }); }};
  const TimedSide ours{"open", [&] {
                         std::shared_ptr<Work> work;
                         const double seconds = WallSeconds([&] { work = OpenSong(song.path); });
                         failed |= work == nullptr;
                         return seconds;
                       }};
  for (auto _ : state) {
    const RatioSpread ratio = CompareInRounds(reference, ours);
    if (failed) return state.SkipWithError("the large song did not open");
    SetRatioCounters(state, ratio);
    RatioTexts().push_back(FormatRatio("open/protobuf-arena-parse", ratio));
  }
}
BENCHMARK(BM_OpenAgainstArenaParse)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SaveToMemoryAgainstSerialise(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  MessageTree tree;
  if (!tree.Parse(song.path)) return state.SkipWithError("parse failed");
  const QString target = song.dir.filePath("saved.mela3");
  // Both sides make the same result: a difference in size would make the ratio meaningless.
  state.counters["bytes_difference"] =
      static_cast<double>(ProjectFileManager().WorkFileBytes(song.work, target).size()) -
      static_cast<double>(tree.Serialize().size());
  // Each side's output is freed inside its timer: both make one string of the same bytes.
  const TimedSide reference{
      "protobuf", [&] { return WallSeconds([&] { benchmark::DoNotOptimize(tree.Serialize()); }); }};
  const TimedSide ours{
      "save", [&] {
        return WallSeconds([&] {
          benchmark::DoNotOptimize(ProjectFileManager().WorkFileBytes(song.work, target));
        });
      }};
  for (auto _ : state) {
    const RatioSpread ratio = CompareInRounds(reference, ours);
    SetRatioCounters(state, ratio);
    RatioTexts().push_back(FormatRatio("save-to-memory/protobuf-pack-serialise", ratio));
  }
}
BENCHMARK(BM_SaveToMemoryAgainstSerialise)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One fresh-process measure of |side|: its seconds and its peak memory growth.
struct FreshMeasure {
  double seconds = 0.0;
  double peak_bytes = 0.0;
};

FreshMeasure MeasureInFreshProcess(const QString& side, const QString& path, bool* failed) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {kFreshArgument, side, path});
  const bool finished = child.waitForFinished(-1) && child.exitCode() == 0;
  FreshMeasure measure;
  const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
  if (!finished || fields.size() != 2) {
    *failed = true;
    return measure;
  }
  measure.seconds = fields[0].toDouble();
  measure.peak_bytes = fields[1].toDouble();
  return measure;
}

void BM_FreshProcessOpenAgainstArenaParse(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  bool failed = false;
  std::vector<double> peaks_over_file;
  const TimedSide reference{
      "protobuf",
      [&] { return MeasureInFreshProcess(kFreshReference, song.path, &failed).seconds; }};
  const TimedSide ours{
      "open", [&] {
        const FreshMeasure measure = MeasureInFreshProcess(kFreshOpen, song.path, &failed);
        peaks_over_file.push_back(measure.peak_bytes / static_cast<double>(song.bytes));
        return measure.seconds;
      }};
  for (auto _ : state) {
    const RatioSpread ratio = CompareInRounds(reference, ours);
    if (failed) return state.SkipWithError("a fresh process failed");
    SetRatioCounters(state, ratio);
    const RatioSpread peak = SpreadOfValues(peaks_over_file);
    state.counters["file_MB"] = static_cast<double>(song.bytes) / 1e6;
    state.counters["peak_over_file"] = peak.median;
    RatioTexts().push_back(FormatRatio("fresh-open/protobuf-arena-parse", ratio));
    RatioTexts().push_back(FormatRatio("open-peak/file", peak));
  }
}
BENCHMARK(BM_FreshProcessOpenAgainstArenaParse)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The whole save to disk, a figure of its own.
void BM_SaveLargeSong(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  const QString target = song.dir.filePath("saved.mela3");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProjectFileManager().WriteWorkFile(song.work, target));
  }
  state.counters["MB"] = benchmark::Counter(
      static_cast<double>(song.bytes) / 1e6 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child's side of a fresh-process round: one measure, printed; exit status 1 on failure.
int RunFreshSide(const QString& side, const QString& path) {
  const qint64 before = StatusBytes("VmRSS:");
  if (!ResetPeakMemory()) return 1;
  bool ok = true;
  std::shared_ptr<Work> work;
  const double seconds = WallSeconds([&] {
    if (side == kFreshOpen) {
      work = OpenSong(path);
      ok = work != nullptr;
    } else {
      ok = ArenaParseOneTrackAtATime(path);
    }
  });
  const qint64 peak = StatusBytes("VmHWM:");
  if (!ok) return 1;
  std::printf("%.6f %lld\n", seconds, static_cast<long long>(peak - before));
  return 0;
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 4 && arguments[1] == cantiva::kFreshArgument) {
    return cantiva::RunFreshSide(arguments[2], arguments[3]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  cantiva::PrintRatioLine(cantiva::RatioTexts());
  benchmark::Shutdown();
  return 0;
}
