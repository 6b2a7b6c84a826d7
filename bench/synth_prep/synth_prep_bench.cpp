// Fragments prepared per second and microseconds per note: a long singing pattern through
// score building, fragment cutting and fragment feature building, as the rendering pipeline
// runs them. Goal: 1 microsecond per note or less. No other code prepares the same fragments,
// so the last line sets the preparation against the goal's budget (1 microsecond per note of
// the pattern) over its time, alternated in rounds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "summary_reporter.h"
#include "util/pinyin/pinyin.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

// A four-minute song at 120 BPM: eighth notes in phrases of 32, one rest between phrases.
std::shared_ptr<Work> LongSong(std::shared_ptr<SingPattern>& pattern) {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, 120);
  work->AddTone(0, "C大调");
  auto track = std::make_shared<SingTrack>();
  const int length = 240 * 960;
  pattern = std::make_shared<SingPattern>(0, length);
  track->AddPattern(pattern);
  work->AddTrack(track);
  work->set_duration(length);
  const QString lyrics = QStringLiteral("一闪一闪亮晶晶满天都是小星星");
  int tick = 480;
  for (int i = 0; tick + 240 < length; ++i) {
    auto note = std::make_shared<Note>(tick, 240, 60 + i % 12);
    note->set_lyric(lyrics.mid(i % lyrics.size(), 1));
    note->set_pronouncing(QString());
    pattern->AddNote(note);
    tick += i % 32 == 31 ? 1440 : 240;
  }
  work->MarkNotes(pattern);
  return work;
}

// The goal: seconds of preparation per note.
constexpr double kGoalSecondsPerNote = 1e-6;

// Score, cutting and features of the pattern once; returns the fragments made.
int64_t Prepare(const std::shared_ptr<Work>& work, const std::shared_ptr<SingPattern>& pattern) {
  const auto score = ScoreUtil::ParseScore(work, pattern);
  const auto features = SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
  benchmark::DoNotOptimize(features);
  return static_cast<int64_t>(features.size());
}

void BM_PrepareFragments(benchmark::State& state) {
  Pinyin::StartLoading().waitForFinished();
  std::shared_ptr<SingPattern> pattern;
  const auto work = LongSong(pattern);
  int64_t fragments = 0;
  for (auto _ : state) fragments += Prepare(work, pattern);
  state.counters["fragments_per_second"] =
      benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
  state.counters["notes"] = static_cast<double>(pattern->NoteCount());
  // Inverted iteration-invariant rate: seconds per note, shown in microseconds.
  state.counters["us_per_note"] = benchmark::Counter(
      static_cast<double>(pattern->NoteCount()) / 1e6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrepareFragments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kMinimumRounds);

std::string AgainstGoal() {
  Pinyin::StartLoading().waitForFinished();
  std::shared_ptr<SingPattern> pattern;
  const auto work = LongSong(pattern);
  const TimedSide ours{"preparation", [&] { return WallSeconds([&] { Prepare(work, pattern); }); }};
  return FormatRatio(
      "preparation, goal (1 us per note) over ours:",
      CompareInRounds(BudgetSide(kGoalSecondsPerNote * static_cast<double>(pattern->NoteCount())),
                      ours));
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Microseconds per note of each repetition: the median with the slowest and fastest.
  const double notes = reporter.Counter("BM_PrepareFragments", "notes");
  std::printf("%s\n",
              cantiva::FormatRatio("preparation, us per note (goal 1.0):",
                                   cantiva::Scaled(reporter.SecondsSpread("BM_PrepareFragments"),
                                                   notes > 0.0 ? 1e6 / notes : 0.0))
                  .c_str());
  cantiva::PrintRatioLine({cantiva::AgainstGoal()});
  benchmark::Shutdown();
  return 0;
}
