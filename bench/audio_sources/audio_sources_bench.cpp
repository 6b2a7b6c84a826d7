// Cost of the sound sources and of decoding.
//
// SourceBlock: one 512-frame block at 48 kHz through a singer node whose four fragments overlap
// in every block, a clip node with a transposed clip and the metronome; "budget" is the share of
// the block's real-time length (10.67 ms) that rendering it takes.
// DecodeMp3: a whole 3-minute stereo MP3 decoded to float; "realtime" is how many times faster
// than real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/AISingerNode.h"
#include "audio/MetronomeNode.h"
#include "audio/RawAudioNode.h"
#include "audio/file_data_source.h"
#include "audio/realtime_log.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr double kBlockSeconds = static_cast<double>(kBlock) / kRate;
constexpr double kSongSeconds = 180.0;

std::filesystem::path Scratch() {
  auto folder = std::filesystem::temp_directory_path() / "cantiva-audio-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// A stereo tone made by ffmpeg, once per run.
std::filesystem::path ToneFile(const std::string& name, double seconds) {
  const auto path = Scratch() / name;
  if (!std::filesystem::exists(path)) {
    const std::string command = "ffmpeg -v error -y -f lavfi -i 'aevalsrc=0.4*sin(2*PI*220*t)|" +
                                std::string("0.4*sin(2*PI*330*t):s=44100:d=") +
                                std::to_string(seconds) + "' " + path.string();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "ffmpeg could not make %s\n", path.c_str());
    }
  }
  return path;
}

std::vector<std::uint8_t> WavBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SourceBlock(benchmark::State& state) {
  audio::AISingerNode singer;
  audio::RawAudioNode clips;
  audio::MetronomeNode metronome(kRate);
  for (audio::ProcessorBase* node :
       std::initializer_list<audio::ProcessorBase*>{&singer, &clips, &metronome}) {
    node->prepareToPlay(kRate, kBlock);
    node->start();
  }
  const auto fragment_bytes = WavBytes(ToneFile("fragment.wav", 6.5));
  const auto pattern = singer.AddPattern(0, 60, 0, 60);
  for (int i = 0; i < 4; ++i) {
    const double start = 0.1 * i;
    singer.AddFragment(pattern->id(),
                       std::make_shared<audio::Fragment>(
                           fragment_bytes.data(), fragment_bytes.size(), start, start + 6.2, start,
                           start + 0.05, start + 6.15, start + 6.2, kRate));
  }
  const auto clip = clips.addPattern(0, 0, 0, 0, ToneFile("clip.wav", 30.0).string());
  clips.SetPitch(clip->id(), 4.0f);
  metronome.SetSongTempos({{0, 120}});
  metronome.SetSongBeats({{0, 4, 4}});
  metronome.set_on();

  juce::AudioBuffer<float> buffer(2, kBlock);
  juce::MidiBuffer midi;
  const int loop = static_cast<int>(5.0 * kRate);
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (singer.getPosition() >= loop) {
      for (audio::ProcessorBase* node :
           std::initializer_list<audio::ProcessorBase*>{&singer, &clips, &metronome}) {
        node->setPosition(static_cast<int>(0.5 * kRate));
      }
    }
    for (audio::ProcessorBase* node :
         std::initializer_list<audio::ProcessorBase*>{&singer, &clips, &metronome}) {
      node->processBlock(buffer, midi);
    }
    benchmark::DoNotOptimize(buffer.getReadPointer(0));
    // The log of four overlapping fragments is drained elsewhere in the engine; keep it empty.
    if (state.iterations() % 256 == 0) {
      state.PauseTiming();
      audio::RealtimeLog::instance().drain();
      state.ResumeTiming();
    }
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  state.counters["budget"] = elapsed / static_cast<double>(state.iterations()) / kBlockSeconds;
}
BENCHMARK(SourceBlock)->Unit(benchmark::kMicrosecond);

void DecodeMp3(benchmark::State& state) {
  const auto wav = ToneFile("song.wav", kSongSeconds);
  const auto mp3 = Scratch() / "song.mp3";
  if (!std::filesystem::exists(mp3)) {
    const std::string command =
        "ffmpeg -v error -y -i " + wav.string() + " -c:a libmp3lame -b:a 192k " + mp3.string();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("ffmpeg could not make the MP3");
      return;
    }
  }
  double seconds = 0.0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    auto decoded = audio::FileDataSource::newFromCompressedAssetUsingDefault(mp3.string());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["realtime"] = kSongSeconds * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(DecodeMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
