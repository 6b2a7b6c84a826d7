// Saving and opening a large song: 30 singing tracks of 4 patterns, about 20,000 notes, and
// every tick of every note edited on all three curves. Reports MB/s of project file bytes.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "song_generator.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

const SongShape kLargeSong{30, 4, 167, 240, QString()};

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

void SetCounters(benchmark::State& state, qint64 bytes) {
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // A rate counter: shown as MB per second.
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_SaveLargeSong(benchmark::State& state) {
  const LargeSongFile& song = LargeSong();
  const QString target = song.dir.filePath("saved.mela3");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProjectFileManager().WriteWorkFile(song.work, target));
  }
  SetCounters(state, song.bytes);
}
BENCHMARK(BM_SaveLargeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
