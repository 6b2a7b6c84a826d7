// Cost of one 512-frame stereo block at 48 kHz for each reverb engine and for the master
// limiter. "budget" is the share of the block's real-time budget (512 / 48000 s) the work
// takes: 1 would use up the audio thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "audio/peak_limiter.h"
#include "audio/reverb/hall_dsp.h"
#include "audio/reverb/plate_dsp.h"
#include "audio/reverb/room_dsp.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 512;
constexpr double kBudgetSeconds = static_cast<double>(kFrames) / kRate;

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

template <class Engine>
void BM_ReverbEngine(benchmark::State& state) {
  Engine engine(kRate);
  engine.InitParams(static_cast<int>(state.range(0)));
  Block block;
  MeasureAgainstBudget(state, [&] {
    float* channels[2] = {block.left.data(), block.right.data()};
    const float* inputs[2] = {channels[0], channels[1]};
    engine.run(inputs, channels, kFrames);
    benchmark::DoNotOptimize(block.left.data());
  });
}
BENCHMARK(BM_ReverbEngine<audio::hall::HallDSP>)->Arg(0)->Arg(1);
BENCHMARK(BM_ReverbEngine<audio::plate::PlateDSP>)->Arg(0)->Arg(1);
BENCHMARK(BM_ReverbEngine<audio::room::RoomDSP>)->Arg(0)->Arg(1);

void BM_PeakLimiter(benchmark::State& state) {
  // The master node runs one single-channel limiter per channel.
  PeakLimiter left(20, 20, 0.98f, 1, 44100);
  PeakLimiter right(20, 20, 0.98f, 1, 44100);
  Block block;
  for (float& sample : block.left) sample *= 4.0f;
  MeasureAgainstBudget(state, [&] {
    left.applyLimiter_E_I(block.left.data(), kFrames);
    right.applyLimiter_E_I(block.right.data(), kFrames);
    benchmark::DoNotOptimize(block.left.data());
  });
}
BENCHMARK(BM_PeakLimiter);

}  // namespace

BENCHMARK_MAIN();
