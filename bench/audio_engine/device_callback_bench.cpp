// Cost of the device callback with 30 playing tracks (15 singing tracks with a fragment and
// reverb, 15 audio tracks with a clip, the master limiter on): one 512-frame block at 48 kHz
// on the virtual output device. "budget" is the share of the block's real-time budget
// (512 / 48000 s, 10.7 ms) the callback takes; the goal is below 0.1.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "audio/ai/fragment.h"
#include "audio/context_bridge.h"
#include "summary_reporter.h"
#include "tone_wav.h"
#include "virtual_audio/virtual_audio_system.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 512;
constexpr int kTracksOfEachKind = 15;
constexpr double kBudgetSeconds = static_cast<double>(kFrames) / kRate;
constexpr double kToneSeconds = 4.0;

void BM_DeviceCallbackWithThirtyTracks(benchmark::State& state, bool reverb) {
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
    state.SkipWithError("no virtual output device");
    return;
  }
  std::vector<std::pair<int, long>> sung;
  for (int i = 0; i < kTracksOfEachKind; ++i) {
    const int singing = ContextBridge::addTrack(audio::kAISingerNodeType);
    sung.emplace_back(singing,
                      ContextBridge::addAISingerPattern(singing, 0, kToneSeconds, 0, kToneSeconds));
    ContextBridge::InitPresetReverbParams(singing, i % 6, -6.0f);
    ContextBridge::SetPresetReverbSwitch(singing, reverb);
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

  for (auto _ : state) {
    // Loop inside the sounding part of the song. The seek is the caller's work (it reopens
    // every clip), not the callback's, so it stays out of the measured time.
    if (ContextBridge::getCurrentTime() > kToneSeconds - 0.5) {
      state.PauseTiming();
      ContextBridge::seek(0.0);
      state.ResumeTiming();
    }
    devices.render(kFrames);
  }
  state.counters["budget"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBudgetSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ContextBridge::destroy();
  std::filesystem::remove(path);
}
// With the singing tracks' reverb on, as the goal asks, and off, for comparison.
BENCHMARK_CAPTURE(BM_DeviceCallbackWithThirtyTracks, reverb, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DeviceCallbackWithThirtyTracks, no_reverb, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  google::InitGoogleLogging(argv[0]);
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "device callback, 30 tracks: %.3f of the budget with reverb (goal below 0.1), %.3f without\n",
      reporter.Counter("BM_DeviceCallbackWithThirtyTracks/reverb", "budget"),
      reporter.Counter("BM_DeviceCallbackWithThirtyTracks/no_reverb", "budget"));
  benchmark::Shutdown();
  return 0;
}
