// Decoding and encoding speed of a large legacy project: 30 tracks, 20,000 notes with pitch,
// volume and vibrato curves. Reports megabytes of stream per second.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>

#include "brisk/brisk_stream.h"
#include "summary_reporter.h"

namespace {

using namespace Brisk;

constexpr int kSingingTracks = 27;
constexpr int kInstrumentTracks = 3;
constexpr int kNotes = 20000;

QSharedPointer<CvLineParam> ramp(int start, int points, int step, int base) {
  auto curve = QSharedPointer<CvLineParam>::create();
  for (int i = 0; i < points; ++i) curve->push_back({start + i * step, base + (i * 37) % 200});
  return curve;
}

CvAppModel largeProject() {
  CvAppModel model;
  model.projectFilePath = QStringLiteral("/projects/大型工程.mela");
  for (int i = 0; i < 16; ++i) model.tempoList.append({false, i * 7680, 9000 + i * 100});
  model.beatList = {{false, 0, 4, 4}, {false, 32, 3, 4}, {false, 64, 6, 8}};
  const int notesPerTrack = kNotes / kSingingTracks;
  int remaining = kNotes;
  for (int t = 0; t < kSingingTracks; ++t) {
    auto track = QSharedPointer<CvSingingTrack>::create();
    track->name = QStringLiteral("演唱 %1").arg(t);
    track->aiSingerId = QStringLiteral("singer-%1").arg(t % 4);
    track->reverbPreset = t % 19;
    const int notes = t == kSingingTracks - 1 ? remaining : notesPerTrack;
    remaining -= notes;
    for (int n = 0; n < notes; ++n) {
      CvNote note;
      note.startPos = n * 480;
      note.widthPos = 480;
      note.keyIndex = 48 + n % 24;
      note.lyric = QStringLiteral("啦");
      note.pronouncing = QStringLiteral("la");
      note.notePhoneInfo = QSharedPointer<CvNotePhoneInfo>::create(CvNotePhoneInfo{0.05f, 0.5f});
      if (n % 4 == 0) {
        note.vibratoPercent = 40;
        note.vibrato = QSharedPointer<CvVibratoStyle>::create();
        note.vibrato->ampLine = ramp(0, 8, 60, 10);
        note.vibrato->freqLine = ramp(0, 8, 60, 50);
        note.vibratoPercentInfo = QSharedPointer<CvVibratoPercentInfo>::create();
      }
      track->noteList.append(note);
    }
    track->editedPitchLine = ramp(0, notes * 4, 120, 6000);
    track->editedVolumeLine = ramp(0, notes, 480, 100);
    model.trackList.append(track);
  }
  for (int t = 0; t < kInstrumentTracks; ++t) {
    auto track = QSharedPointer<CvInstrumentTrack>::create();
    track->name = QStringLiteral("伴奏 %1").arg(t);
    track->sampleRate = 48000;
    track->sampleCount = 48000 * 180;
    track->channelCount = 2;
    track->instrumentFilePath = QStringLiteral("/audio/track%1.wav").arg(t);
    model.trackList.append(track);
  }
  return model;
}

QByteArray encode(const CvAppModel& model) {
  QByteArray bytes;
  BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream << model;
  return bytes;
}

void setThroughput(benchmark::State& state, qint64 bytes) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["stream_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_DecodeLargeProject(benchmark::State& state) {
  const QByteArray bytes = encode(largeProject());
  for (auto _ : state) {
    BriskStream stream(bytes);
    CvAppModel model;
    stream >> model;
    if (stream.status() != QDataStream::Ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(model.trackList.size());
  }
  setThroughput(state, bytes.size());
}
BENCHMARK(BM_DecodeLargeProject)->Unit(benchmark::kMillisecond);

void BM_EncodeLargeProject(benchmark::State& state) {
  const CvAppModel model = largeProject();
  qint64 size = 0;
  for (auto _ : state) {
    const QByteArray bytes = encode(model);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.constData());
  }
  setThroughput(state, size);
}
BENCHMARK(BM_EncodeLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cantiva::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("legacy stream MB/s: decode %.1f (goal 150), encode %.1f\n",
              reporter.Counter("BM_DecodeLargeProject", "MB/s"),
              reporter.Counter("BM_EncodeLargeProject", "MB/s"));
  benchmark::Shutdown();
  return 0;
}
