// Cost of the sound sources and of decoding.
//
// SourceBlock: one 512-frame block at 48 kHz through a singer node whose four fragments overlap
// in every block, a clip node with a transposed clip and the metronome; "budget" is the share of
// the block's real-time length (10.67 ms) that rendering it takes.
// DecodeMp3: a whole 3-minute stereo MP3 decoded to float; "realtime" is how many times faster
// than real time.
// The last line: the block against its budget (no other code renders the same sources, so
// the ratio is the budget of a round's blocks over their time), and the decode against
// libavcodec decoding the same file straight to interleaved float (both read the file inside
// their timers); alternated in rounds. The sample counts of the two decodes are compared.
#include <benchmark/benchmark.h>

#include <array>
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
#include "straight_decode.h"
#include "summary_reporter.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr double kBlockSeconds = static_cast<double>(kBlock) / kRate;
constexpr double kSongSeconds = 180.0;
// Blocks per round of the budget comparison.
constexpr int kBlocksPerRound = 500;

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

// The singer with four overlapping fragments, the transposed clip and the metronome, playing
// a five-second loop.
class SourceScene {
 public:
  SourceScene() {
    for (audio::ProcessorBase* node : nodes()) {
      node->prepareToPlay(kRate, kBlock);
      node->start();
    }
    const auto fragment_bytes = WavBytes(ToneFile("fragment.wav", 6.5));
    const auto pattern = singer_.AddPattern(0, 60, 0, 60);
    for (int i = 0; i < 4; ++i) {
      const double start = 0.1 * i;
      singer_.AddFragment(pattern->id(),
                          std::make_shared<audio::Fragment>(
                              fragment_bytes.data(), fragment_bytes.size(), start, start + 6.2,
                              start, start + 0.05, start + 6.15, start + 6.2, kRate));
    }
    const auto clip = clips_.addPattern(0, 0, 0, 0, ToneFile("clip.wav", 30.0).string());
    clips_.SetPitch(clip->id(), 4.0f);
    metronome_.SetSongTempos({{0, 120}});
    metronome_.SetSongBeats({{0, 4, 4}});
    metronome_.set_on();
  }

  void Block() {
    if (singer_.getPosition() >= kLoopFrames) {
      for (audio::ProcessorBase* node : nodes()) node->setPosition(kLoopRestart);
    }
    for (audio::ProcessorBase* node : nodes()) node->processBlock(buffer_, midi_);
    benchmark::DoNotOptimize(buffer_.getReadPointer(0));
  }

 private:
  static constexpr int kLoopFrames = 5 * kRate;
  static constexpr int kLoopRestart = kRate / 2;

  std::array<audio::ProcessorBase*, 3> nodes() { return {&singer_, &clips_, &metronome_}; }

  audio::AISingerNode singer_;
  audio::RawAudioNode clips_;
  audio::MetronomeNode metronome_{kRate};
  juce::AudioBuffer<float> buffer_{2, kBlock};
  juce::MidiBuffer midi_;
};

SourceScene& Scene() {
  static SourceScene scene;
  return scene;
}

void SourceBlock(benchmark::State& state) {
  SourceScene& scene = Scene();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene.Block();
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

// The MP3 of the song tone, made by ffmpeg once per run; empty when it cannot be made.
std::filesystem::path SongMp3() {
  const auto wav = ToneFile("song.wav", kSongSeconds);
  const auto mp3 = Scratch() / "song.mp3";
  if (!std::filesystem::exists(mp3)) {
    const std::string command =
        "ffmpeg -v error -y -i " + wav.string() + " -c:a libmp3lame -b:a 192k " + mp3.string();
    if (std::system(command.c_str()) != 0) return {};
  }
  return mp3;
}

void DecodeMp3(benchmark::State& state) {
  const auto mp3 = SongMp3();
  if (mp3.empty()) {
    state.SkipWithError("ffmpeg could not make the MP3");
    return;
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

std::string BlockAgainstBudget() {
  SourceScene& scene = Scene();
  const cantiva::TimedSide ours{"block", [&] {
                                  const double seconds = cantiva::WallSeconds([&] {
                                    for (int i = 0; i < kBlocksPerRound; ++i) scene.Block();
                                  });
                                  audio::RealtimeLog::instance().drain();
                                  return seconds;
                                }};
  return cantiva::FormatRatio(
      "block (budget)",
      cantiva::CompareInRounds(cantiva::BudgetSide(kBlockSeconds * kBlocksPerRound), ours));
}

std::string DecodeAgainstLibavcodec() {
  const auto mp3 = SongMp3();
  std::uint64_t ours_samples = 0;
  size_t straight_samples = 0;
  const cantiva::TimedSide straight{"libavcodec", [&] {
                                      return cantiva::WallSeconds([&] {
                                        straight_samples =
                                            cantiva::bench::DecodeStraight(mp3.string()).size();
                                      });
                                    }};
  const cantiva::TimedSide ours{
      "ours", [&] {
        return cantiva::WallSeconds([&] {
          const auto decoded =
              audio::FileDataSource::newFromCompressedAssetUsingDefault(mp3.string());
          ours_samples = decoded ? decoded->getSize() : 0;
        });
      }};
  const cantiva::RatioSpread ratio = cantiva::CompareInRounds(straight, ours);
  std::printf("MP3 decode samples: ours %llu, libavcodec %zu\n",
              static_cast<unsigned long long>(ours_samples), straight_samples);
  return cantiva::FormatRatio("MP3 decode (libavcodec straight)", ratio);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("block %.3f of its budget; MP3 decode %.0f times real time\n",
              reporter.Counter("SourceBlock", "budget"), reporter.Counter("DecodeMp3", "realtime"));
  const std::string block = BlockAgainstBudget();
  const std::string decode = DecodeAgainstLibavcodec();
  cantiva::PrintRatioLine({block, decode});
  benchmark::Shutdown();
  return 0;
}
