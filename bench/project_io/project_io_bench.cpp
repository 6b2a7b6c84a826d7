// Saving and opening a large song: 30 singing tracks of 4 patterns, about 20,000 notes, and
// every tick of every note edited on all three curves. Reports MB/s of project file bytes and
// the peak memory of an open (goal: at most twice the file plus the song itself),
// beside protobuf's own parse and serialisation of the same song's message tree (every
// track unpacked), and ends with the ratios: open against the parse, writing the song's
// bytes into memory against the serialisation. Goal: both ratios above 1.0.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "song_generator.h"
#include "summary_reporter.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

const SongShape kLargeSong{30, 4, 167, 240, QString()};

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

struct LargeSongFile {
  LargeSongFile()
      : resident_before(StatusBytes("VmRSS:")),
        work(GenerateSong(kLargeSong)),
        song_bytes(StatusBytes("VmRSS:") - resident_before),
        path(dir.filePath("large.mela3")) {
    ProjectFileManager().WriteWorkFile(work, path);
    bytes = QFileInfo(path).size();
  }

  // The file's bytes, read only for the benchmarks that parse them with protobuf alone.
  std::string Contents() const {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray read = file.readAll();
    return std::string(read.constData(), static_cast<size_t>(read.size()));
  }

  QTemporaryDir dir;
  qint64 resident_before;
  std::shared_ptr<Work> work;
  // The memory the song itself takes.
  qint64 song_bytes;
  QString path;
  qint64 bytes = 0;
};

// The song's message tree as protobuf alone builds it: the model and every track unpacked.
struct MessageTree {
  proto::AppModel model;
  std::vector<proto::SingingTrack> tracks;

  bool Parse(const std::string& bytes) {
    if (!model.ParseFromString(bytes)) return false;
    tracks.assign(static_cast<size_t>(model.track_list_size()), proto::SingingTrack());
    for (int i = 0; i < model.track_list_size(); ++i) {
      if (!model.track_list(i).UnpackTo(&tracks[static_cast<size_t>(i)])) return false;
    }
    return true;
  }

  // Packs the tracks into the model and serialises it, as a writer of the tree would.
  std::string Serialize() const {
    proto::AppModel packed;
    packed.CopyFrom(model);
    packed.clear_track_list();
    for (const proto::SingingTrack& track : tracks) packed.add_track_list()->PackFrom(track);
    return packed.SerializeAsString();
  }
};

const LargeSongFile& LargeSong() {
  static const LargeSongFile song;
  return song;
}

void SetCounters(benchmark::State& state, qint64 bytes) {
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // A rate counter: shown as MB per second.
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_ProtobufSerializeTree(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  MessageTree tree;
  if (!tree.Parse(song.Contents())) return state.SkipWithError("parse failed");
  // The tree holds its tracks unpacked only.
  tree.model.clear_track_list();
  for (auto _ : state) benchmark::DoNotOptimize(tree.Serialize());
  SetCounters(state, song.bytes);
}
BENCHMARK(BM_ProtobufSerializeTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteSongBytes(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  const QString target = song.dir.filePath("saved.mela3");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProjectFileManager().WorkFileBytes(song.work, target));
  }
  SetCounters(state, song.bytes);
}
BENCHMARK(BM_WriteSongBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLargeSong(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  const QString target = song.dir.filePath("saved.mela3");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProjectFileManager().WriteWorkFile(song.work, target));
  }
  SetCounters(state, song.bytes);
}
BENCHMARK(BM_SaveLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProtobufParseTree(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  const std::string contents = song.Contents();
  for (auto _ : state) {
    MessageTree tree;
    if (!tree.Parse(contents)) return state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(tree);
  }
  SetCounters(state, song.bytes);
}
BENCHMARK(BM_ProtobufParseTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenLargeSong(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  int notes = 0;
  for (auto _ : state) {
    WorksParseError error(WorksParseError::kNoError);
    const auto work = ProjectFileManager().ParseNewWorkFile(song.path, &error);
    if (!work) {
      state.SkipWithError(error.errorString().toStdString().c_str());
      return;
    }
    notes = 0;
    for (const auto& pattern : work->GetAllSingPattern()) {
      notes += static_cast<const SingPattern&>(*pattern).NoteCount();
    }
  }
  SetCounters(state, song.bytes);
  state.counters["notes"] = notes;
}
BENCHMARK(BM_OpenLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory while opening, against the budget of twice the file plus the song itself.
void BM_OpenPeakMemory(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  for (auto _ : state) {
    const qint64 before = StatusBytes("VmRSS:");
    if (!ResetPeakMemory()) return state.SkipWithError("peak memory cannot be reset");
    const auto work = ProjectFileManager().ParseNewWorkFile(song.path, nullptr);
    const qint64 peak = StatusBytes("VmHWM:");
    benchmark::DoNotOptimize(work);
    state.counters["peak_growth_MB"] = static_cast<double>(peak - before) / 1e6;
    state.counters["song_MB"] = static_cast<double>(song.song_bytes) / 1e6;
    state.counters["peak_over_budget"] =
        static_cast<double>(peak - before) / static_cast<double>(2 * song.bytes + song.song_bytes);
  }
}
BENCHMARK(BM_OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "open/protobuf-parse %.2f  save-to-memory/protobuf-serialise %.2f  open peak/budget %.2f\n",
      reporter.Ratio("BM_ProtobufParseTree", "BM_OpenLargeSong"),
      reporter.Ratio("BM_ProtobufSerializeTree", "BM_WriteSongBytes"),
      reporter.Counter("BM_OpenPeakMemory", "peak_over_budget"));
  benchmark::Shutdown();
  return 0;
}
