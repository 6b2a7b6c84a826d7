// The memory of a long song: the 4-track, 8-minute song (2,000 notes a track) opened in the
// editor's own open path, sung whole by the rendering pipeline against the local synthesis
// service on loopback, its first 30 s played on the virtual device, and closed by opening an
// empty work. Each round runs in a fresh process (a heap not yet grown), with the service in
// this one so that its memory is not counted.
// - peak: the resident peak of the whole session against the goal's budget, 1.5 times the
//   sung audio as 16-bit PCM plus the memory of the start-up (the editor's resources loaded and
//   an empty work open): budget over ours, above 1 within the goal.
// - after close: the start-up's memory with the goal's 10 % over what is left once the song is
//   closed, above 1 within the goal.
// No other program holds the same song, so both references are the goal's budgets, taken per
// round from that round's own start-up and song.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alternating_rounds.h"
#include "models/hub/services_shut_down.h"
#include "song_generator.h"
#include "song_session.h"
#include "synth_server.h"
#include "virtual_audio/virtual_audio_system.h"
#include "works/project/project_file_manager.h"

namespace cantiva::bench {
namespace {

constexpr char kChildFlag[] = "--session";
constexpr double kPlaySeconds = 30.0;
constexpr double kPeakOverSungAudio = 1.5;
constexpr double kClosedOverStartUp = 1.1;
// Eight notes a pattern, 250 patterns a track; 200 ticks a note lasts eight minutes at the
// generated song's tempi.
SongShape LongSong() {
  SongShape shape;
  shape.sing_tracks = 4;
  shape.patterns_per_track = 250;
  shape.notes_per_pattern = 8;
  shape.note_ticks = 200;
  return shape;
}

// The child's report, one line: "session <started> <peak> <closed> <sung pcm16>" in MiB.
int RunAsChild(const QString& song, const QString& endpoint) {
  SessionMemory memory;
  const QString error = RunSongSession(song, endpoint, kPlaySeconds, &memory);
  ShutDownServices();
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 1;
  }
  std::printf("session %.1f %.1f %.1f %.1f\n", memory.started_mib, memory.peak_mib,
              memory.closed_mib, memory.sung_pcm16_mib);
  return 0;
}

// One session in a fresh process; false when it failed.
bool RunSession(const QString& song, const QString& endpoint, SessionMemory* memory) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {kChildFlag, song, endpoint});
  if (!child.waitForFinished(-1) || child.exitCode() != 0) return false;
  for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    if (fields.size() != 5 || fields[0] != QStringLiteral("session")) continue;
    double* const figures[] = {&memory->started_mib, &memory->peak_mib, &memory->closed_mib,
                               &memory->sung_pcm16_mib};
    bool read = true;
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      *figures[i] = fields[i + 1].toDouble(&ok);
      read &= ok;
    }
    return read;
  }
  return false;
}

int RunRounds() {
  QTemporaryDir folder;
  const QString song = folder.filePath("long_song.mela3");
  const std::shared_ptr<Work> work = GenerateSong(LongSong());
  work->MarkAllNotes();
  ProjectFileManager().WriteWorkFile(work, song);
  std::string error;
  const auto service = synth::SynthServer::Start(0, &error);
  if (!service) {
    std::fprintf(stderr, "the synthesis service did not start: %s\n", error.c_str());
    return 1;
  }
  const QString endpoint = QString::fromStdString(service->address());
  std::vector<double> peak_ratios;
  std::vector<double> closed_ratios;
  std::vector<SessionMemory> sessions;
  for (int round = 0; round < kMinimumRounds; ++round) {
    SessionMemory memory;
    if (!RunSession(song, endpoint, &memory)) {
      std::fprintf(stderr, "a session failed\n");
      return 1;
    }
    const double budget = kPeakOverSungAudio * memory.sung_pcm16_mib + memory.started_mib;
    peak_ratios.push_back(budget / memory.peak_mib);
    closed_ratios.push_back(kClosedOverStartUp * memory.started_mib / memory.closed_mib);
    sessions.push_back(memory);
  }
  const auto median = [&](double SessionMemory::*field) {
    std::vector<double> values;
    for (const SessionMemory& session : sessions) values.push_back(session.*field);
    return Median(values);
  };
  std::printf(
      "medians: start-up %.1f MiB, peak %.1f MiB, after close %.1f MiB, sung audio as "
      "16-bit PCM %.1f MiB\n",
      median(&SessionMemory::started_mib), median(&SessionMemory::peak_mib),
      median(&SessionMemory::closed_mib), median(&SessionMemory::sung_pcm16_mib));
  PrintRatioLine(
      {FormatRatio("peak (goal budget over ours)", SpreadOfValues(peak_ratios)),
       FormatRatio("after close (goal budget over ours)", SpreadOfValues(closed_ratios))});
  return 0;
}

}  // namespace
}  // namespace cantiva::bench

int main(int argc, char** argv) {
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QCoreApplication app(argc, argv);
  if (argc == 4 && QString(argv[1]) == cantiva::bench::kChildFlag) {
    return cantiva::bench::RunAsChild(QString::fromLocal8Bit(argv[2]),
                                      QString::fromLocal8Bit(argv[3]));
  }
  const int status = cantiva::bench::RunRounds();
  cantiva::ShutDownServices();
  return status;
}
