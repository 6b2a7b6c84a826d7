// Heap held by a singing track's reverb node at 48 kHz, in KiB per node, over 200 nodes: with
// the reverb off (no engine built) and switched on (its chosen engine built, as every node
// held three of before engines were built on first use). "on over off" is how many times more
// a node with its reverb on holds; a song's memory grows by the off figure for each track
// whose reverb stays off.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "audio/preset_reverb_node.h"

namespace {

constexpr int kRate = 48000;
constexpr int kNodes = 200;
constexpr double kKiB = 1024.0;

size_t HeapInUse() { return mallinfo2().uordblks; }

// KiB per node held by kNodes nodes, switched on or not.
double KiBPerNode(bool reverb_on) {
  const size_t before = HeapInUse();
  std::vector<std::unique_ptr<audio::PresetReverbNode>> nodes;
  for (int i = 0; i < kNodes; ++i) {
    nodes.push_back(std::make_unique<audio::PresetReverbNode>(kRate));
    nodes.back()->SetSwitch(reverb_on);
  }
  return static_cast<double>(HeapInUse() - before) / kKiB / kNodes;
}

void ReverbNodeMemory(benchmark::State& state) {
  double off = 0.0;
  double on = 0.0;
  for (auto _ : state) {
    off = KiBPerNode(false);
    on = KiBPerNode(true);
  }
  state.counters["off_kib"] = off;
  state.counters["on_kib"] = on;
  state.counters["on_over_off"] = on / off;
}
BENCHMARK(ReverbNodeMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
