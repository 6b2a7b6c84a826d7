// Opening a large legacy ".mela" project into a song the way the editor does (OpenSongFile:
// the lyric tables, the file, the legacy stream, the song). Reports megabytes of file per
// second; the goal is 100.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "brisk/brisk_stream.h"
#include "large_legacy_project.h"
#include "summary_reporter.h"
#include "works/project/song_file_opener.h"

namespace cantiva {
namespace {

struct LegacyProjectFile {
  LegacyProjectFile() : path(dir.filePath(QStringLiteral("large.mela"))) {
    QByteArray bytes;
    {
      Brisk::BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
      stream << QStringLiteral("MELA") << QStringLiteral("1.0.0") << bench::LargeLegacyProject();
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) size = file.write(bytes);
  }

  QTemporaryDir dir;
  QString path;
  qint64 size = 0;
};

void BM_OpenLegacyProject(benchmark::State& state) {
  static const LegacyProjectFile file;
  if (file.size <= 0) return state.SkipWithError("the project file could not be written");
  for (auto _ : state) {
    WorksParseError error(WorksParseError::kNoError);
    const auto work = OpenSongFile(file.path, &error);
    if (!work) return state.SkipWithError(error.errorString().toStdString().c_str());
    benchmark::DoNotOptimize(work.get());
  }
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(file.size) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
BENCHMARK(BM_OpenLegacyProject)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("legacy project open MB/s: %.1f (goal 100)\n",
              reporter.Counter("BM_OpenLegacyProject", "MB/s"));
  benchmark::Shutdown();
  return 0;
}
