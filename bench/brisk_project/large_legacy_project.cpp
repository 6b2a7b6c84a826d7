/*
 * Builds a legacy model in memory with all values taken from constants and loop indices, so
 * repeated calls describe the same project and streams encoded from it stay comparable. Tempos and
 * beats come first, then the singing tracks with their notes and curves, then the instrument
 * tracks, which hold audio paths without opening a file. One helper makes a new curve at each
 * call, so no two notes or tracks share one.
 */
#include "large_legacy_project.h"

#include <QSharedPointer>
#include <QString>

namespace cantiva::bench {

using namespace Brisk;

namespace {

constexpr int kSingingTracks = 27;
constexpr int kInstrumentTracks = 3;
constexpr int kNotes = 20000;

// Values climb by 37 and wrap at 200 above base: with base 10, points 0, 5 and 6 hold 10, 195 and
// 32.
QSharedPointer<CvLineParam> ramp(int start, int points, int step, int base) {
  auto curve = QSharedPointer<CvLineParam>::create();
  for (int i = 0; i < points; ++i) curve->push_back({start + i * step, base + (i * 37) % 200});
  return curve;
}

}  // namespace

CvAppModel LargeLegacyProject() {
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
    // The last track takes what the integer division leaves over: 20000 / 27 is 740, so 26 tracks
    // hold 740 notes and the last holds 760.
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
    // Four points 120 apart cover each note's 480.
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

}  // namespace cantiva::bench
