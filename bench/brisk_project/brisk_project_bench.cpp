// Decoding and encoding speed of the large legacy project (see large_legacy_project.h), in the
// layout our encoder writes and in the layout .NET's binary formatter writes (shared strings,
// null runs, arrays longer than their lists). Reports megabytes of stream per second. No other
// code decodes these streams, so the last line sets each side against the budget of the
// decode goal (150 MB/s): the goal's time for the stream over ours, alternated in rounds.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>
#include <functional>
#include <string>

#include "brisk/brisk_stream.h"
#include "framework_shaped_stream.h"
#include "large_legacy_project.h"
#include "summary_reporter.h"

namespace {

using namespace Brisk;

// The decode goal, in bytes of stream per second.
constexpr double kGoalBytesPerSecond = 150e6;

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

// Decodes |bytes| to a model once; false when the stream did not decode.
bool decode(const QByteArray& bytes) {
  BriskStream stream(bytes);
  CvAppModel model;
  stream >> model;
  benchmark::DoNotOptimize(model.trackList.size());
  return stream.status() == QDataStream::Ok;
}

void decodeBenchmark(benchmark::State& state, const QByteArray& bytes) {
  for (auto _ : state) {
    if (!decode(bytes)) state.SkipWithError("decode failed");
  }
  setThroughput(state, bytes.size());
}

const QByteArray& plainStream() {
  static const QByteArray bytes = encode(cantiva::bench::LargeLegacyProject());
  return bytes;
}

const QByteArray& frameworkShapedStream() {
  static const QByteArray bytes =
      cantiva::test::FrameworkShapedStream(cantiva::bench::LargeLegacyProject());
  return bytes;
}

void BM_DecodeLargeProject(benchmark::State& state) { decodeBenchmark(state, plainStream()); }
BENCHMARK(BM_DecodeLargeProject)->Unit(benchmark::kMillisecond);

void BM_DecodeFrameworkShapedProject(benchmark::State& state) {
  decodeBenchmark(state, frameworkShapedStream());
}
BENCHMARK(BM_DecodeFrameworkShapedProject)->Unit(benchmark::kMillisecond);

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

// "name 1.23 (1.10-1.31)": the goal's time for |bytes| over the time |work| takes.
std::string againstGoal(const std::string& name, qint64 bytes, const std::function<void()>& work) {
  const cantiva::TimedSide ours{name, [&] { return cantiva::WallSeconds(work); }};
  return cantiva::FormatRatio(
      name, cantiva::CompareInRounds(
                cantiva::BudgetSide(static_cast<double>(bytes) / kGoalBytesPerSecond), ours));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("legacy stream MB/s: decode %.1f (goal 150), .NET-shaped decode %.1f, encode %.1f\n",
              reporter.Counter("BM_DecodeLargeProject", "MB/s"),
              reporter.Counter("BM_DecodeFrameworkShapedProject", "MB/s"),
              reporter.Counter("BM_EncodeLargeProject", "MB/s"));
  const CvAppModel model = cantiva::bench::LargeLegacyProject();
  bool decoded = true;
  const std::string plain =
      againstGoal("decode", plainStream().size(), [&] { decoded &= decode(plainStream()); });
  const std::string shaped = againstGoal(".NET-shaped decode", frameworkShapedStream().size(),
                                         [&] { decoded &= decode(frameworkShapedStream()); });
  const std::string encoded = againstGoal(
      "encode", plainStream().size(), [&] { benchmark::DoNotOptimize(encode(model).constData()); });
  if (!decoded) std::fprintf(stderr, "a stream did not decode\n");
  cantiva::PrintRatioLine({"goal (150 MB/s) over ours:", plain, shaped, encoded});
  benchmark::Shutdown();
  return decoded ? 0 : 1;
}
