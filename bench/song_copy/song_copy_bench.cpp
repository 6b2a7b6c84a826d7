// Copying the large benchmark song (30 singing tracks of 4 patterns, 20,040 notes, every
// tick of every note edited on all three curves, about 58 MB of curve values), as every
// singing or parameter request and every backup does on the user-interface thread.
// Goal: a copy takes under 1 ms. Each benchmark is repeated; the last line gives the copy's
// time as the median repetition with the slowest and fastest.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <cstdio>

#include "song_generator.h"
#include "summary_reporter.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {
namespace {

constexpr double kCopyGoalMs = 1.0;
const SongShape kLargeSong{30, 4, 167, 240, QString()};

const std::shared_ptr<Work>& LargeSong() {
  static const std::shared_ptr<Work> song = GenerateSong(kLargeSong);
  return song;
}

// The copy alone: the copy is released outside the timing, as it is released on the worker
// that read it.
void BM_CopyLargeSong(benchmark::State& state) {
  const std::shared_ptr<Work>& song = LargeSong();
  for (auto _ : state) {
    std::shared_ptr<Work> copy = song->Clone();
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyLargeSong)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kMinimumRounds);

// A copy taken, then one value of one pattern edited in the live song: the edit pays for
// the copy of the one curve it writes.
void BM_CopyThenEditOnePattern(benchmark::State& state) {
  const std::shared_ptr<Work>& song = LargeSong();
  const auto pattern = std::static_pointer_cast<SingPattern>(song->GetAllSingPattern().first());
  for (auto _ : state) {
    std::shared_ptr<Work> copy = song->Clone();
    pattern->SetCurveValue(CurveType::kPitch, 0, 60.0f);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyThenEditOnePattern)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kMinimumRounds);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  char goal[64];
  std::snprintf(goal, sizeof goal,
                "copy of the large song, ms (goal under %.1f):", cantiva::kCopyGoalMs);
  cantiva::PrintRatioLine({cantiva::FormatRatio(
      goal, cantiva::Scaled(reporter.SecondsSpread("BM_CopyLargeSong"), 1e3))});
  benchmark::Shutdown();
  return 0;
}
