// Cost of one 512-frame stereo block at 48 kHz for each reverb engine and for the master
// limiter. "budget" is the share of the block's real-time budget (512 / 48000 s) the work
// takes: 1 would use up the audio thread. No other code does the same work, so the last line
// sets each against the budget itself: the budget of a round's blocks over their time (above
// 1: within the budget), alternated in rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "audio/peak_limiter.h"
#include "audio/reverb/hall_dsp.h"
#include "audio/reverb/plate_dsp.h"
#include "audio/reverb/room_dsp.h"
#include "summary_reporter.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 512;
constexpr double kBudgetSeconds = static_cast<double>(kFrames) / kRate;
// Blocks per round of the budget comparison.
constexpr int kBlocksPerRound = 2000;

struct Block {
  std::vector<float> left;
  std::vector<float> right;
  Block() : left(kFrames), right(kFrames) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int i = 0; i < kFrames; ++i) {
      left[i] = noise(random);
      right[i] = noise(random);
    }
  }
};

// Runs `block` once per iteration and reports the mean share of the budget it used.
template <class Work>
void MeasureAgainstBudget(benchmark::State& state, Work&& block) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) block();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["budget"] =
      benchmark::Counter(elapsed.count() / kBudgetSeconds, benchmark::Counter::kAvgIterations);
}

// One block of a reverb engine over a noise block, kept in place.
template <class Engine>
class ReverbBlock {
 public:
  explicit ReverbBlock(int preset) : engine_(kRate) { engine_.InitParams(preset); }
  void operator()() {
    float* channels[2] = {block_.left.data(), block_.right.data()};
    const float* inputs[2] = {channels[0], channels[1]};
    engine_.run(inputs, channels, kFrames);
    benchmark::DoNotOptimize(block_.left.data());
  }

 private:
  Engine engine_;
  Block block_;
};

// One block through the master node's two single-channel limiters, driven into limiting.
class LimiterBlock {
 public:
  LimiterBlock() {
    for (float& sample : block_.left) sample *= 4.0f;
  }
  void operator()() {
    left_.applyLimiter_E_I(block_.left.data(), kFrames);
    right_.applyLimiter_E_I(block_.right.data(), kFrames);
    benchmark::DoNotOptimize(block_.left.data());
  }

 private:
  PeakLimiter left_{20, 20, 0.98f, 1, 44100};
  PeakLimiter right_{20, 20, 0.98f, 1, 44100};
  Block block_;
};

template <class Engine>
void BM_ReverbEngine(benchmark::State& state) {
  ReverbBlock<Engine> block(static_cast<int>(state.range(0)));
  MeasureAgainstBudget(state, block);
}
BENCHMARK(BM_ReverbEngine<audio::hall::HallDSP>)->Arg(0)->Arg(1);
BENCHMARK(BM_ReverbEngine<audio::plate::PlateDSP>)->Arg(0)->Arg(1);
BENCHMARK(BM_ReverbEngine<audio::room::RoomDSP>)->Arg(0)->Arg(1);

void BM_PeakLimiter(benchmark::State& state) {
  LimiterBlock block;
  MeasureAgainstBudget(state, block);
}
BENCHMARK(BM_PeakLimiter);

// "name 12.3 (11.9-12.6)": the budget of a round's blocks over their time.
template <class Work>
std::string BudgetRatio(const std::string& name, Work block) {
  const cantiva::TimedSide ours{name, [&] {
                                  return cantiva::WallSeconds([&] {
                                    for (int i = 0; i < kBlocksPerRound; ++i) block();
                                  });
                                }};
  return cantiva::FormatRatio(
      name, cantiva::CompareInRounds(cantiva::BudgetSide(kBudgetSeconds * kBlocksPerRound), ours));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "share of the block's budget (second preset): hall %.4f, plate %.4f, room %.4f, limiter "
      "%.4f\n",
      reporter.Counter("BM_ReverbEngine<audio::hall::HallDSP>", "budget"),
      reporter.Counter("BM_ReverbEngine<audio::plate::PlateDSP>", "budget"),
      reporter.Counter("BM_ReverbEngine<audio::room::RoomDSP>", "budget"),
      reporter.Counter("BM_PeakLimiter", "budget"));
  cantiva::PrintRatioLine(
      {"budget over time per block:", BudgetRatio("hall", ReverbBlock<audio::hall::HallDSP>(0)),
       BudgetRatio("plate", ReverbBlock<audio::plate::PlateDSP>(0)),
       BudgetRatio("room", ReverbBlock<audio::room::RoomDSP>(0)),
       BudgetRatio("limiter", LimiterBlock())});
  benchmark::Shutdown();
  return 0;
}
