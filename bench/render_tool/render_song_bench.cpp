// A whole song rendered as cantiva-render does, against the local synthesis service on
// loopback answering at once: a 3-minute song of 4 singing tracks, one two-bar phrase of
// eight notes after another on each.
// - seconds_per_song_minute: wall time of synthesis and export per minute of song.
// - second_run_calls: the service calls a second synthesis of the unchanged song makes
//   (goal 0).
// No other program renders the same song through the same service, so the last line sets a
// whole render (synthesis and export) against the song's own length, real time: the song's
// seconds over the render's, alternated in rounds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "alternating_rounds.h"
#include "models/hub/services_shut_down.h"
#include "song_render.h"
#include "synth_server.h"
#include "virtual_audio/virtual_audio_system.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/time_base.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

constexpr int kTracks = 4;
constexpr int kBpm = 120;
constexpr double kSongMinutes = 3.0;
constexpr int kBarTicks = 4 * kTicksPerQuarter;
constexpr int kPhraseBars = 2;
constexpr char kLyrics[] = "我爱你们唱歌快乐";

std::shared_ptr<Work> ThreeMinuteSong() {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, kBpm);
  work->AddBeat(0, 4, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  const int bars = static_cast<int>(kSongMinutes * kBpm / 4);
  work->set_duration(bars * kBarTicks);
  const QString lyrics = QString::fromUtf8(kLyrics);
  for (int t = 0; t < kTracks; ++t) {
    auto track = std::make_shared<SingTrack>();
    track->set_singer_id("bench-singer");
    for (int bar = 0; bar < bars; bar += kPhraseBars) {
      auto pattern = std::make_shared<SingPattern>(bar * kBarTicks, kPhraseBars * kBarTicks);
      for (int n = 0; n < lyrics.size(); ++n) {
        auto note = std::make_shared<Note>(n * kTicksPerQuarter, kTicksPerQuarter, 57 + t * 3 + n);
        note->set_lyric(lyrics.mid(n, 1));
        pattern->AddNote(note);
      }
      track->AddPattern(pattern);
    }
    work->AddTrack(track);
  }
  work->MarkAllNotes();
  return work;
}

// The song on disk and the service on loopback, made once for the program.
struct RenderSetUp {
  RenderSetUp() {
    ProjectFileManager().WriteWorkFile(ThreeMinuteSong(), song);
    service = synth::SynthServer::Start(0, &error);
  }
  QTemporaryDir folder;
  const QString song = folder.filePath("song.mela3");
  std::string error;
  std::unique_ptr<synth::SynthServer> service;
};

// Made on first use; main ends it before the services shut down.
std::unique_ptr<RenderSetUp>& SetUpHolder() {
  static std::unique_ptr<RenderSetUp> set_up;
  return set_up;
}

RenderSetUp& SetUp() {
  if (!SetUpHolder()) SetUpHolder() = std::make_unique<RenderSetUp>();
  return *SetUpHolder();
}

// One whole render of the song; its seconds, or an error when a step failed.
struct RenderRun {
  double seconds = 0.0;
  QString error;
};

RenderRun RenderOnce(render::SongRender& render) {
  RenderSetUp& set_up = SetUp();
  RenderRun run;
  run.error =
      render.Start({set_up.song, QString(), QString::fromStdString(set_up.service->address())});
  if (!run.error.isEmpty()) return run;
  QElapsedTimer timer;
  timer.start();
  const QString sung = render.Synthesise();
  const QString exported = render.Export(set_up.folder.filePath("song.wav"));
  run.seconds = timer.nsecsElapsed() / 1e9;
  run.error = sung + exported;
  return run;
}

void BM_RenderThreeMinuteSong(benchmark::State& state) {
  RenderSetUp& set_up = SetUp();
  if (!set_up.service) {
    state.SkipWithError(set_up.error.c_str());
    return;
  }
  for (auto _ : state) {
    render::SongRender render;
    const RenderRun run = RenderOnce(render);
    if (!run.error.isEmpty()) {
      state.SkipWithError(run.error.toStdString().c_str());
      return;
    }
    set_up.service->control().ClearRecords();
    render.Synthesise();
    state.counters["seconds_per_song_minute"] = run.seconds / kSongMinutes;
    state.counters["second_run_calls"] =
        static_cast<double>(set_up.service->control().calls().size());
  }
}
BENCHMARK(BM_RenderThreeMinuteSong)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// "render, real time over ours 41.2 (39.0-43.3)"; empty when a render failed.
std::string AgainstRealTime() {
  if (!SetUp().service) return {};
  bool failed = false;
  const TimedSide ours{"render", [&] {
                         render::SongRender render;
                         const RenderRun run = RenderOnce(render);
                         failed |= !run.error.isEmpty();
                         return run.seconds;
                       }};
  const RatioSpread ratio = CompareInRounds(BudgetSide(kSongMinutes * 60.0), ours);
  return failed ? std::string() : FormatRatio("render, real time over ours", ratio);
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 0);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const std::string line = cantiva::AgainstRealTime();
  if (line.empty()) std::fprintf(stderr, "a render failed\n");
  cantiva::PrintRatioLine({line});
  cantiva::SetUpHolder().reset();
  benchmark::Shutdown();
  cantiva::ShutDownServices();
  return line.empty() ? 1 : 0;
}
