// Copying the large benchmark song (30 singing tracks of 4 patterns, 20,040 notes, every
// tick of every note edited on all three curves, about 58 MB of curve values), as every
// singing or parameter request and every backup does on the user-interface thread.
// Goal: a copy takes under 1 ms.
//
// The reference is the copy as it was before copies shared their storage: every curve value
// of every pattern copied into a list of its own and every note cloned. Both sides copy the
// same song in alternated rounds; each copy is released outside its timer, as it is released
// on the worker that read it. The last line gives the copy's time in ms and the ratio of the
// reference's time to ours, each as the median round with the lowest and highest.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "alternating_rounds.h"
#include "song_generator.h"
#include "summary_reporter.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {
namespace {

constexpr double kCopyGoalMs = 1.0;
// Rounds of the comparison: a copy is short, so more rounds than the fewest steady the median.
constexpr int kCopyRounds = 15;
const SongShape kLargeSong{30, 4, 167, 240, QString()};

const std::shared_ptr<Work>& LargeSong() {
  static const std::shared_ptr<Work> song = GenerateSong(kLargeSong);
  return song;
}

// What the reference copies: the values and notes of every singing pattern.
struct DeepCopy {
  std::vector<std::vector<float>> curves;
  std::vector<QList<std::shared_ptr<Note>>> notes;
};

DeepCopy CopyDeeply(const Work& song) {
  const QList<std::shared_ptr<const Pattern>> patterns = song.GetAllSingPattern();
  DeepCopy copy;
  copy.curves.reserve(static_cast<size_t>(patterns.size()) * kCurveTypeCount);
  copy.notes.reserve(static_cast<size_t>(patterns.size()));
  for (const auto& pattern : patterns) {
    const auto& sing = static_cast<const SingPattern&>(*pattern);
    for (int type = 0; type < kCurveTypeCount; ++type) {
      const QList<float>& curve = sing.GetCurve(static_cast<CurveType>(type));
      copy.curves.emplace_back(curve.cbegin(), curve.cend());
    }
    QList<std::shared_ptr<Note>>& notes = copy.notes.emplace_back();
    notes.reserve(sing.NoteCount());
    for (const auto& note : sing.notes()) notes.append(note->Clone());
  }
  return copy;
}

// Seconds that `copy_once` takes to make its copy; the copy is let go after the timer.
template <typename Copy>
double SecondsOfOneCopy(Copy copy_once) {
  decltype(copy_once()) copy;
  const double seconds = WallSeconds([&] { copy = copy_once(); });
  benchmark::DoNotOptimize(copy);
  return seconds;
}

std::vector<std::string>& SummaryTexts() {
  static std::vector<std::string> texts;
  return texts;
}

// Our copy against the deep copy, in alternated rounds.
void BM_CopyLargeSongAgainstDeepCopy(benchmark::State& state) {
  const Work& song = *LargeSong();
  const TimedSide reference{"deep copy",
                            [&] { return SecondsOfOneCopy([&] { return CopyDeeply(song); }); }};
  const TimedSide ours{"clone", [&] { return SecondsOfOneCopy([&] { return song.Clone(); }); }};
  for (auto _ : state) {
    const RoundSeconds seconds = RunInRounds(reference, ours, kCopyRounds);
    const RatioSpread copy_ms = Scaled(SpreadOfValues(seconds.ours), 1e3);
    const RatioSpread ratio = SpreadOf(seconds.reference, seconds.ours);
    state.counters["copy_ms"] = copy_ms.median;
    state.counters["ratio"] = ratio.median;
    char goal[64];
    std::snprintf(goal, sizeof goal, "copy of the large song, ms (goal under %.1f):", kCopyGoalMs);
    SummaryTexts() = {FormatRatio(goal, copy_ms), FormatRatio("clone/deep-copy", ratio)};
  }
}
BENCHMARK(BM_CopyLargeSongAgainstDeepCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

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
  cantiva::PrintRatioLine(cantiva::SummaryTexts());
  benchmark::Shutdown();
  return 0;
}
