// Decoding and encoding speed of the large legacy project (see large_legacy_project.h).
// Reports megabytes of stream per second.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>

#include "brisk/brisk_stream.h"
#include "large_legacy_project.h"
#include "summary_reporter.h"

namespace {

using namespace Brisk;

QByteArray encode(const CvAppModel& model) {
  QByteArray bytes;
  BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream << model;
  return bytes;
}

void setThroughput(benchmark::State& state, qint64 bytes) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["stream_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_DecodeLargeProject(benchmark::State& state) {
  const QByteArray bytes = encode(cantiva::bench::LargeLegacyProject());
  for (auto _ : state) {
    BriskStream stream(bytes);
    CvAppModel model;
    stream >> model;
    if (stream.status() != QDataStream::Ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(model.trackList.size());
  }
  setThroughput(state, bytes.size());
}
BENCHMARK(BM_DecodeLargeProject)->Unit(benchmark::kMillisecond);

void BM_EncodeLargeProject(benchmark::State& state) {
  const CvAppModel model = cantiva::bench::LargeLegacyProject();
  qint64 size = 0;
  for (auto _ : state) {
    const QByteArray bytes = encode(model);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.constData());
  }
  setThroughput(state, size);
}
BENCHMARK(BM_EncodeLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("legacy stream MB/s: decode %.1f (goal 150), encode %.1f\n",
              reporter.Counter("BM_DecodeLargeProject", "MB/s"),
              reporter.Counter("BM_EncodeLargeProject", "MB/s"));
  benchmark::Shutdown();
  return 0;
}
