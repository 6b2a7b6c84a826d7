// Opening a large legacy ".mela" project into a song the way the editor does (OpenSongFile:
// the lyric tables, the file, the legacy stream, the song). Reports megabytes of file per
// second of wall time (the goal is 100) and the CPU time of all the process's threads per
// open, each as its median over the rounds with the slowest and fastest round.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "alternating_rounds.h"
#include "brisk/brisk_stream.h"
#include "large_legacy_project.h"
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

// The rounds' figures, for the last line.
std::vector<double>& MegabytesPerSecond() {
  static std::vector<double> rates;
  return rates;
}
std::vector<double>& CpuMilliseconds() {
  static std::vector<double> milliseconds;
  return milliseconds;
}

void BM_OpenLegacyProject(benchmark::State& state) {
  static const LegacyProjectFile file;
  if (file.size <= 0) return state.SkipWithError("the project file could not be written");
  for (auto _ : state) {
    for (int round = 0; round < kMinimumRounds; ++round) {
      WorksParseError error(WorksParseError::kNoError);
      std::shared_ptr<Work> work;
      const double cpu_before = ProcessCpuSeconds();
      const double seconds = WallSeconds([&] { work = OpenSongFile(file.path, &error); });
      const double cpu = ProcessCpuSeconds() - cpu_before;
      if (!work) return state.SkipWithError(error.errorString().toStdString().c_str());
      MegabytesPerSecond().push_back(static_cast<double>(file.size) / 1e6 / seconds);
      CpuMilliseconds().push_back(cpu * 1e3);
    }
  }
  state.counters["MB/s"] = Median(MegabytesPerSecond());
  state.counters["cpu_ms"] = Median(CpuMilliseconds());
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
BENCHMARK(BM_OpenLegacyProject)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  cantiva::PrintRatioLine(
      {cantiva::FormatRatio("legacy-open MB/s (goal 100)",
                            cantiva::SpreadOfValues(cantiva::MegabytesPerSecond())),
       cantiva::FormatRatio("CPU ms of all threads per open",
                            cantiva::SpreadOfValues(cantiva::CpuMilliseconds()))});
  benchmark::Shutdown();
  return 0;
}
