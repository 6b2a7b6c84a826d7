// Offline export of a song of 8 audio tracks, each a 3-minute clip (made here), to a 16-bit
// stereo WAV file, against sox mixing the same 8 clips into a 16-bit WAV file, alternated in
// rounds. Like for like: sox mixes at unity gain ("-v 1" on each input, as the export sums its
// tracks) and without dither ("-D", as the export truncates), and both sides read and decode
// their 8 inputs inside their timers (the export's tracks are made inside it and removed
// outside it). "extra_frames" is how many more frames the export wrote than sox (0 when the
// outputs have equal length).
// "realtime" is how many times faster than real time the export renders (goal: at least 300);
// the last line is sox's time over the export's (goal: above 1) with its spread.
#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "audio/context_bridge.h"
#include "tone_wav.h"
#include "virtual_audio/virtual_audio_system.h"

namespace {

constexpr int kRate = 44100;
constexpr int kTracks = 8;
constexpr double kSongSeconds = 180.0;
// Each tone's peak: the 8 summed at unity gain stay below 16-bit full scale.
constexpr double kTonePeak = 4000.0;
// Bytes of a RIFF chunk header: its four-letter tag and its 32-bit length.
constexpr size_t kChunkHeaderBytes = 8;
// Bytes before a WAV file's first chunk: "RIFF", the length, "WAVE".
constexpr size_t kRiffHeaderBytes = 12;
// 16-bit stereo.
constexpr double kBytesPerFrame = 4.0;

// A 16-bit stereo WAV file of a tone.
void writeClip(const std::filesystem::path& path, double frequency) {
  const std::vector<std::uint8_t> bytes =
      cantiva::bench::ToneWav16(frequency, kTonePeak, kSongSeconds, kRate);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The length of the "data" chunk of the WAV file at |path|; 0 when it has none.
std::uint32_t sampleBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  for (size_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= bytes.size();) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, sizeof length);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) return length;
    at += kChunkHeaderBytes + length + (length % 2);
  }
  return 0;
}

// The export's side of a round: makes the 8 tracks (reading their clips), exports, and
// removes the tracks once the clock has stopped. Negative on failure.
double exportOnce(const std::vector<std::string>& clips, const std::string& exported) {
  std::vector<int> tracks;
  bool exportedWell = true;
  const double seconds = cantiva::WallSeconds([&] {
    for (const std::string& clip : clips) {
      tracks.push_back(ContextBridge::addTrack(audio::kRawAudioNodeType));
      ContextBridge::addRawAudioPattern(tracks.back(), 0, kSongSeconds, 0, kSongSeconds, clip);
    }
    std::promise<void> ended;
    ContextBridge::mExportEndHandler = [&ended] { ended.set_value(); };
    exportedWell = ContextBridge::ExportAudio({ContextBridge::getMasterTrackID()}, {exported}, 2,
                                              kRate, 16, 0.0, kSongSeconds);
    if (exportedWell) ended.get_future().wait();
  });
  ContextBridge::mExportEndHandler = nullptr;
  for (const int track : tracks) ContextBridge::removeTrack(track);
  return exportedWell ? seconds : -1.0;
}

// The comparison's result, printed once the console report is done.
std::string& lastLine() {
  static std::string line;
  return line;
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
  const std::string exported = (folder / "export.wav").string();
  const std::string soxOutput = (folder / "sox.wav").string();
  std::string soxCommand = "sox -D -m";
  for (const std::string& clip : clips) soxCommand += " -v 1 '" + clip + "'";
  soxCommand += " -b 16 '" + soxOutput + "'";

  bool failed = false;
  std::vector<double> exportSeconds;
  const cantiva::TimedSide sox{
      "sox", [&] {
        return cantiva::WallSeconds([&] { failed |= std::system(soxCommand.c_str()) != 0; });
      }};
  const cantiva::TimedSide ours{"export", [&] {
                                  const double seconds = exportOnce(clips, exported);
                                  failed |= seconds < 0.0;
                                  exportSeconds.push_back(seconds);
                                  return seconds;
                                }};
  for (auto _ : state) {
    const cantiva::RatioSpread ratio = cantiva::CompareInRounds(sox, ours);
    state.SetIterationTime(cantiva::Median(exportSeconds));
    if (failed) {
      state.SkipWithError("the export or sox failed");
      break;
    }
    const std::uint32_t exportedBytes = sampleBytes(exported);
    const std::uint32_t soxBytes = sampleBytes(soxOutput);
    if (exportedBytes == 0 || soxBytes == 0) {
      state.SkipWithError("an output has no samples");
      break;
    }
    // Both must cover the same three minutes; a difference is shown, not hidden in the ratio.
    state.counters["extra_frames"] =
        (static_cast<double>(exportedBytes) - static_cast<double>(soxBytes)) / kBytesPerFrame;
    state.counters["realtime"] = kSongSeconds / cantiva::Median(exportSeconds);
    lastLine() = cantiva::FormatRatio("export/sox", ratio);
  }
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
  cantiva::PrintRatioLine({lastLine()});
  benchmark::Shutdown();
  return 0;
}
