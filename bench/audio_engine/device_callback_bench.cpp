// Cost of the device callback with 30 playing tracks (15 singing tracks with a fragment and
// reverb, 15 audio tracks with a clip, the master limiter on): one 512-frame block at 48 kHz
// on the virtual output device. "budget" is the share of the block's real-time budget
// (512 / 48000 s, 10.7 ms) the callback takes; the goal is below 0.1.
// Each figure comes from a fresh process, rounds alternating between one free to use the
// engine's render helpers on every CPU and one pinned to a single CPU (so the helpers add
// nothing). Beside each block's wall time stands the CPU time of all the process's threads.
// The last line gives the shares of the budget and the speed-up the helpers bring (one-CPU
// wall time over free wall time), each as its median with the slowest and fastest round.
#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "audio/ai/fragment.h"
#include "audio/context_bridge.h"
#include "tone_wav.h"
#include "virtual_audio/virtual_audio_system.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 512;
constexpr int kTracksOfEachKind = 15;
constexpr double kBudgetSeconds = static_cast<double>(kFrames) / kRate;
constexpr double kToneSeconds = 4.0;
constexpr int kBlocksPerMeasure = 1000;

// The argument that makes the program measure once in this process and print
// "<wall seconds per block> <CPU seconds per block>"; kOneCpu pins it to a single CPU first.
constexpr char kMeasureArgument[] = "--measure";
constexpr char kOneCpu[] = "one-cpu";
constexpr char kAllCpus[] = "all-cpus";

struct BlockCost {
  double wall = 0.0;
  double cpu = 0.0;
};

// Sets up the 30 tracks and measures kBlocksPerMeasure blocks; zeros when no device opens.
BlockCost MeasureThirtyTracks() {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 1);
  auto& devices = virtual_audio::VirtualAudioSystem::instance();
  devices.reset();
  devices.setBlockSize(kFrames);
  devices.setPacing(virtual_audio::Pacing::kManual);

  // A 440 Hz tone at half scale.
  const std::vector<std::uint8_t> tone =
      cantiva::bench::ToneWav16(440.0, 16000.0, kToneSeconds, kRate);
  const auto path = std::filesystem::temp_directory_path() / "cantiva_bench_tone.wav";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size()));

  if (!ContextBridge::create()) {
    return {};
  }
  std::vector<std::pair<int, long>> sung;
  for (int i = 0; i < kTracksOfEachKind; ++i) {
    const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
    sung.emplace_back(singing,
                      ContextBridge::addAISingerPattern(singing, 0, kToneSeconds, 0, kToneSeconds));
    ContextBridge::InitPresetReverbParams(singing, i % 6, -6.0f);
    ContextBridge::SetPresetReverbSwitch(singing, true);
    const int clips = ContextBridge::addTrack(audio::kRawAudioNodeType);
    ContextBridge::addRawAudioPattern(clips, 0, kToneSeconds, 0, kToneSeconds, path.string());
  }
  ContextBridge::start();
  for (const auto& [track, pattern] : sung) {
    ContextBridge::AddAISingerFragment(
        track, pattern,
        std::make_shared<audio::Fragment>(tone.data(), tone.size(), 0, kToneSeconds, 0, 0,
                                          kToneSeconds, kToneSeconds, kRate));
  }
  ContextBridge::PeakLimiterSwitch(true);
  ContextBridge::startBeat();

  BlockCost total;
  for (int block = 0; block < kBlocksPerMeasure; ++block) {
    // Loop inside the sounding part of the song. The seek is the caller's work (it reopens
    // every clip), not the callback's, so it stays out of the measured time.
    if (ContextBridge::getCurrentTime() > kToneSeconds - 0.5) ContextBridge::seek(0.0);
    const double cpu_before = cantiva::ProcessCpuSeconds();
    total.wall += cantiva::WallSeconds([&] { devices.render(kFrames); });
    total.cpu += cantiva::ProcessCpuSeconds() - cpu_before;
  }
  ContextBridge::destroy();
  std::filesystem::remove(path);
  return {total.wall / kBlocksPerMeasure, total.cpu / kBlocksPerMeasure};
}

// The child's side of a round; exit status 1 when it cannot measure.
int MeasureInThisProcess(const std::string& cpus) {
  if (cpus == kOneCpu) {
    // Before any thread exists, so that every thread the engine starts inherits the one CPU.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return 1;
  }
  const BlockCost cost = MeasureThirtyTracks();
  if (cost.wall <= 0.0) return 1;
  std::printf("%.9f %.9f\n", cost.wall, cost.cpu);
  return 0;
}

// One round's measure in a fresh process; zeros and |failed| set when it fails.
BlockCost MeasureInFreshProcess(const char* cpus, bool* failed) {
  const std::string command =
      "'/proc/" + std::to_string(getpid()) + "/exe' " + kMeasureArgument + " " + cpus;
  BlockCost cost;
  FILE* child = popen(command.c_str(), "r");
  const bool read = child != nullptr && std::fscanf(child, "%lf %lf", &cost.wall, &cost.cpu) == 2;
  const bool ended = child != nullptr && pclose(child) == 0;
  if (!read || !ended) *failed = true;
  return cost;
}

std::vector<std::string>& LastLine() {
  static std::vector<std::string> texts;
  return texts;
}

void BM_DeviceCallbackWithThirtyTracks(benchmark::State& state) {
  bool failed = false;
  std::vector<double> all_cpus_budget;
  std::vector<double> one_cpu_budget;
  std::vector<double> cpu_budget;
  const cantiva::TimedSide one_cpu{kOneCpu, [&] {
                                     const BlockCost cost = MeasureInFreshProcess(kOneCpu, &failed);
                                     one_cpu_budget.push_back(cost.wall / kBudgetSeconds);
                                     return cost.wall;
                                   }};
  const cantiva::TimedSide all_cpus{kAllCpus, [&] {
                                      const BlockCost cost =
                                          MeasureInFreshProcess(kAllCpus, &failed);
                                      all_cpus_budget.push_back(cost.wall / kBudgetSeconds);
                                      cpu_budget.push_back(cost.cpu / kBudgetSeconds);
                                      return cost.wall;
                                    }};
  for (auto _ : state) {
    const cantiva::RatioSpread speed_up = cantiva::CompareInRounds(one_cpu, all_cpus);
    if (failed) return state.SkipWithError("a measuring process failed");
    state.counters["budget"] = cantiva::Median(all_cpus_budget);
    state.counters["budget_one_cpu"] = cantiva::Median(one_cpu_budget);
    state.counters["cpu_budget"] = cantiva::Median(cpu_budget);
    LastLine() = {
        "device callback, 30 tracks with reverb:",
        cantiva::FormatRatio("budget (goal below 0.1)", cantiva::SpreadOfValues(all_cpus_budget)),
        cantiva::FormatRatio("budget on one CPU", cantiva::SpreadOfValues(one_cpu_budget)),
        cantiva::FormatRatio("CPU of all threads/budget", cantiva::SpreadOfValues(cpu_budget)),
        cantiva::FormatRatio("one-CPU/helpers", speed_up)};
  }
}
BENCHMARK(BM_DeviceCallbackWithThirtyTracks)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  google::InitGoogleLogging(argv[0]);
  if (argc == 3 && std::string(argv[1]) == kMeasureArgument) return MeasureInThisProcess(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  cantiva::PrintRatioLine(LastLine());
  benchmark::Shutdown();
  return 0;
}
