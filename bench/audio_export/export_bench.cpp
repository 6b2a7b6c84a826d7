// Offline export of a song of 8 audio tracks, each a 3-minute clip (made here), to a 16-bit
// stereo WAV file, against sox mixing the same 8 clips into a WAV file, measured in the same run.
// "realtime" is how many times faster than real time the export renders (goal: at least 300);
// "vs_sox" is sox's time divided by the export's (goal: above 1).
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "audio/context_bridge.h"
#include "tone_wav.h"
#include "virtual_audio/virtual_audio_system.h"

namespace {

constexpr int kRate = 44100;
constexpr int kTracks = 8;
constexpr double kSongSeconds = 180.0;

// A 16-bit stereo WAV file of a tone at one eighth of full scale, so the 8 together never clip.
void writeClip(const std::filesystem::path& path, double frequency) {
  const std::vector<std::uint8_t> bytes =
      cantiva::bench::ToneWav16(frequency, 4000.0, kSongSeconds, kRate);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExportEightThreeMinuteTracksAgainstSox(benchmark::State& state) {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 1);
  auto& devices = virtual_audio::VirtualAudioSystem::instance();
  devices.reset();
  devices.setDevices({{"Bench", static_cast<double>(kRate)}}, 0);
  devices.setPacing(virtual_audio::Pacing::kManual);

  const auto folder = std::filesystem::temp_directory_path() / "cantiva_export_bench";
  std::filesystem::create_directories(folder);
  std::vector<std::string> clips;
  for (int i = 0; i < kTracks; ++i) {
    clips.push_back((folder / ("clip" + std::to_string(i) + ".wav")).string());
    writeClip(clips.back(), 220.0 * (i + 1));
  }
  if (!ContextBridge::create() || !ContextBridge::start()) {
    state.SkipWithError("no virtual output device");
    return;
  }
  for (const std::string& clip : clips) {
    const int track = ContextBridge::addTrack(audio::kRawAudioNodeType);
    ContextBridge::addRawAudioPattern(track, 0, kSongSeconds, 0, kSongSeconds, clip);
  }
  const std::string exported = (folder / "export.wav").string();
  std::string soxCommand = "sox -m";
  for (const std::string& clip : clips) soxCommand += " '" + clip + "'";
  soxCommand += " -b 16 '" + (folder / "sox.wav").string() + "'";

  double exportSeconds = 0.0;
  double soxSeconds = 0.0;
  for (auto _ : state) {
    std::promise<void> ended;
    ContextBridge::mExportEndHandler = [&ended] { ended.set_value(); };
    const auto start = std::chrono::steady_clock::now();
    if (!ContextBridge::ExportAudio({ContextBridge::getMasterTrackID()}, {exported}, 2, kRate, 16,
                                    0.0, kSongSeconds)) {
      state.SkipWithError("export refused");
      break;
    }
    ended.get_future().wait();
    exportSeconds = secondsSince(start);
    state.SetIterationTime(exportSeconds);

    const auto soxStart = std::chrono::steady_clock::now();
    if (std::system(soxCommand.c_str()) != 0) {
      state.SkipWithError("sox failed");
      break;
    }
    soxSeconds = secondsSince(soxStart);
  }
  ContextBridge::mExportEndHandler = nullptr;
  state.counters["realtime"] = kSongSeconds / exportSeconds;
  state.counters["vs_sox"] = soxSeconds / exportSeconds;
  state.counters["sox_s"] = soxSeconds;
  ContextBridge::destroy();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportEightThreeMinuteTracksAgainstSox)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  google::InitGoogleLogging(argv[0]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
