// A whole song rendered as cantiva-render does, against the local synthesis service on
// loopback answering at once: a 3-minute song of 4 singing tracks, one two-bar phrase of
// eight notes after another on each.
// - seconds_per_song_minute: wall time of synthesis and export per minute of song.
// - second_run_calls: the service calls a second synthesis of the unchanged song makes
//   (goal 0).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>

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

void BM_RenderThreeMinuteSong(benchmark::State& state) {
  QTemporaryDir folder;
  const QString song = folder.filePath("song.mela3");
  ProjectFileManager().WriteWorkFile(ThreeMinuteSong(), song);
  std::string error;
  const auto service = synth::SynthServer::Start(0, &error);
  if (!service) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    render::SongRender render;
    const QString started =
        render.Start({song, QString(), QString::fromStdString(service->address())});
    if (!started.isEmpty()) {
      state.SkipWithError(started.toStdString().c_str());
      return;
    }
    QElapsedTimer timer;
    timer.start();
    const QString sung = render.Synthesise();
    const QString exported = render.Export(folder.filePath("song.wav"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!sung.isEmpty() || !exported.isEmpty()) {
      state.SkipWithError((sung + exported).toStdString().c_str());
      return;
    }
    service->control().ClearRecords();
    render.Synthesise();
    state.counters["seconds_per_song_minute"] = seconds / kSongMinutes;
    state.counters["second_run_calls"] = static_cast<double>(service->control().calls().size());
  }
}
BENCHMARK(BM_RenderThreeMinuteSong)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 0);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  cantiva::ShutDownServices();
  return 0;
}
