/*
 * Builds the models that the tests share and turns models into text or bytes for comparison.
 * oneTrackModel() is the small fixture for exact id checks, while richModel() fills in the
 * optional parts, so that a lost or swapped field becomes visible. describe() assembles its text
 * from the helpers for tracks, notes and curves, and two models count as equal when their texts
 * match. encode() and decode() run a model through BriskStream in either direction.
 */
#include "sample_models.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "brisk/brisk_stream.h"

using namespace Brisk;

namespace brisk_test {

// An empty list gives a curve that exists but has no points, which the tests treat differently
// from a null pointer.
QSharedPointer<CvLineParam> curve(std::initializer_list<CvLineParamPoint> points) {
  return QSharedPointer<CvLineParam>::create(points);
}

CvAppModel oneTrackModel() {
  CvAppModel model;
  model.tempoList.append({false, 0, 12000});
  model.beatList.append({false, 0, 4, 4});
  model.trackList.append(QSharedPointer<CvSingingTrack>::create());
  return model;
}

// Tests depend on details of this model: the order of tracks and notes, start positions and the
// repeated lyric. Each call creates new track objects, so a test may change the tracks of its copy
// without affecting others.
CvAppModel richModel() {
  CvAppModel model;
  model.projectFilePath = QStringLiteral("C:/歌/旧工程.mela");
  model.tempoList = {{false, 0, 12000}, {true, 7680, 9050}};
  model.beatList = {{false, 0, 3, 4}, {true, 8, 6, 8}};
  model.quantize = 16;
  model.isTriplet = true;
  model.isNumerialKeyName = false;
  model.firstNumerialKeyNameAtIndex = 3;

  auto lead = QSharedPointer<CvSingingTrack>::create();
  lead->volume = 0.5;
  lead->pan = -0.25;
  lead->name = QStringLiteral("主唱");
  lead->mute = true;
  lead->aiSingerId = QStringLiteral("singer-1");
  lead->needRefreshBaseMetadataFlag = true;
  // 18 is the highest preset the reader accepts, so a larger value here would make the round trip
  // fail.
  lead->reverbPreset = 18;
  // Position 480 occurs twice and 120 comes after it, so a reader or writer that sorts or merges
  // points would be noticed.
  lead->editedPitchLine = curve({{0, 6000}, {480, 6200}, {480, 6100}, {120, 5900}});
  lead->editedVolumeLine = curve({{0, 50}});
  lead->editedBreathLine = curve({{10, 1}, {20, 2}});
  lead->editedGenderLine = curve({{5, -3}});
  lead->editedPowerLine = curve({{7, 70}, {8, 80}});
  CvNote first;
  first.startPos = 1920;
  first.widthPos = 240;
  first.keyIndex = 64;
  first.lyric = QStringLiteral("啦");
  first.pronouncing = QStringLiteral("la");
  first.headTag = 2;
  first.overlapped = true;
  first.vibratoPercent = 35;
  // These fractions, like 12.5 and 87.5 below, are exact in binary, so they survive the float
  // members without rounding.
  first.notePhoneInfo = QSharedPointer<CvNotePhoneInfo>::create(CvNotePhoneInfo{0.125f, 1.5f});
  first.vibratoPercentInfo =
      QSharedPointer<CvVibratoPercentInfo>::create(CvVibratoPercentInfo{12.5f, 87.5f});
  first.vibrato = QSharedPointer<CvVibratoStyle>::create();
  first.vibrato->isAntiPhase = true;
  first.vibrato->ampLine = curve({{0, 10}, {100, 20}});
  first.vibrato->freqLine = curve({{0, 5}});
  CvNote second;
  second.startPos = 2160;
  // Repeats the first note's lyric on purpose: the writer tests count how many string objects the
  // two notes produce, 2 in the default shape and 1 in the framework shape.
  second.lyric = QStringLiteral("啦");
  second.pronouncing = QStringLiteral("la");
  // Only the frequency line is set, so this note covers a vibrato with one of its two curves left
  // out.
  second.vibrato = QSharedPointer<CvVibratoStyle>::create();
  second.vibrato->freqLine = curve({{3, 4}});
  lead->noteList = {first, second};

  auto harmony = QSharedPointer<CvSingingTrack>::create();
  harmony->name = QStringLiteral("和声");
  harmony->solo = true;
  harmony->reverbPreset = 0;
  CvNote third;
  third.startPos = 0;
  third.widthPos = 960;
  third.keyIndex = 55;
  third.lyric = QStringLiteral("-");
  harmony->noteList = {third};

  auto backing = QSharedPointer<CvInstrumentTrack>::create();
  backing->name = QStringLiteral("伴奏");
  backing->pan = 0.5;
  backing->sampleRate = 44100;
  // 441000 samples at 44100 per second are 10 seconds.
  backing->sampleCount = 441000;
  backing->channelCount = 2;
  backing->offsetInPos = 960;
  backing->instrumentFilePath = QStringLiteral("/music/伴奏.wav");

  // The order matters: tests take indices 0 and 2 as singing tracks and 1 as the instrument track,
  // and the writer tests expect ids 13, 14 and 15 in this sequence.
  model.trackList = {lead, backing, harmony};
  return model;
}

namespace {

// Keeps null and empty apart: a null curve gives "none", an empty one "[]", and the points {0, 10}
// and {100, 20} give "[0:10 100:20]".
QString describeCurve(const QSharedPointer<CvLineParam>& line) {
  if (line.isNull()) return QStringLiteral("none");
  QStringList points;
  for (const CvLineParamPoint& point : *line) {
    points << QStringLiteral("%1:%2").arg(point.pos).arg(point.value);
  }
  return QLatin1Char('[') + points.join(' ') + QLatin1Char(']');
}

// Optional parts that are null are written as "none" instead of being dropped, so a part that
// vanished on the way shows up as a difference. The first note of richModel() gives
// "phone=0.125/1.5" and "span=12.5/87.5".
QString describeNote(const CvNote& note) {
  QStringList parts;
  parts << QStringLiteral("overlapped=%1 start=%2 width=%3 key=%4 lyric=%5 pron=%6 head=%7 vp=%8")
               .arg(note.overlapped)
               .arg(note.startPos)
               .arg(note.widthPos)
               .arg(note.keyIndex)
               .arg(note.lyric, note.pronouncing)
               .arg(note.headTag)
               .arg(note.vibratoPercent);
  parts << (note.notePhoneInfo.isNull() ? QStringLiteral("phone=none")
                                        : QStringLiteral("phone=%1/%2")
                                              .arg(note.notePhoneInfo->headPhoneTimeInSec)
                                              .arg(note.notePhoneInfo->midPartOverTailPartRatio));
  parts << (note.vibratoPercentInfo.isNull() ? QStringLiteral("span=none")
                                             : QStringLiteral("span=%1/%2")
                                                   .arg(note.vibratoPercentInfo->startPercent)
                                                   .arg(note.vibratoPercentInfo->endPercent));
  parts << (note.vibrato.isNull() ? QStringLiteral("vibrato=none")
                                  : QStringLiteral("vibrato=%1 amp=%2 freq=%3")
                                        .arg(note.vibrato->isAntiPhase)
                                        .arg(describeCurve(note.vibrato->ampLine),
                                             describeCurve(note.vibrato->freqLine)));
  return parts.join(' ');
}

QString describeTrack(const CvITrack& track) {
  QStringList lines;
  lines << QStringLiteral("track type=%1 volume=%2 pan=%3 name=%4 mute=%5 solo=%6")
               .arg(track.type())
               .arg(track.volume)
               .arg(track.pan)
               .arg(track.name)
               .arg(track.mute)
               .arg(track.solo);
  // type() alone decides the unchecked cast: 0 means a singing track, and any other value is
  // handled as an instrument track. A further track type would need its own branch here.
  if (track.type() == 0) {
    const auto& singing = static_cast<const CvSingingTrack&>(track);
    lines << QStringLiteral("  singer=%1 refresh=%2 reverb=%3")
                 .arg(singing.aiSingerId)
                 .arg(singing.needRefreshBaseMetadataFlag)
                 .arg(singing.reverbPreset);
    lines << "  pitch=" + describeCurve(singing.editedPitchLine)
          << "  volume=" + describeCurve(singing.editedVolumeLine)
          << "  breath=" + describeCurve(singing.editedBreathLine)
          << "  gender=" + describeCurve(singing.editedGenderLine)
          << "  power=" + describeCurve(singing.editedPowerLine);
    for (const CvNote& note : singing.noteList) lines << "  note " + describeNote(note);
  } else {
    const auto& instrument = static_cast<const CvInstrumentTrack&>(track);
    lines << QStringLiteral("  rate=%1 samples=%2 channels=%3 offset=%4 file=%5")
                 .arg(instrument.sampleRate)
                 .arg(instrument.sampleCount)
                 .arg(instrument.channelCount)
                 .arg(instrument.offsetInPos)
                 .arg(instrument.instrumentFilePath);
  }
  return lines.join('\n');
}

}  // namespace

// Lists keep their order in the text, so two models with the same tracks in a different order do
// not compare equal. A field added to the model has to be added here too, or comparisons will not
// notice its loss. The track pointers are dereferenced without a check and must not be null.
QString describe(const CvAppModel& model) {
  QStringList lines;
  lines << QStringLiteral("path=%1 quantize=%2 triplet=%3 numerial=%4 first=%5")
               .arg(model.projectFilePath)
               .arg(model.quantize)
               .arg(model.isTriplet)
               .arg(model.isNumerialKeyName)
               .arg(model.firstNumerialKeyNameAtIndex);
  for (const CvSongTempo& tempo : model.tempoList) {
    lines << QStringLiteral("tempo %1 %2 %3").arg(tempo.overlapped).arg(tempo.pos).arg(tempo.tempo);
  }
  for (const CvSongBeat& beat : model.beatList) {
    lines << QStringLiteral("beat %1 %2 %3/%4")
                 .arg(beat.overlapped)
                 .arg(beat.barIndex)
                 .arg(beat.x)
                 .arg(beat.y);
  }
  for (const auto& track : model.trackList) lines << describeTrack(*track);
  return lines.join('\n');
}

QByteArray encode(const CvAppModel& model) {
  QByteArray bytes;
  BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream << model;
  return bytes;
}

// EXPECT_EQ is used because the fatal ASSERT macros need a function that returns void. A bad
// stream status therefore fails the running test, but the model, possibly incomplete, is still
// returned.
CvAppModel decode(const QByteArray& bytes) {
  BriskStream stream(bytes);
  CvAppModel model;
  stream >> model;
  EXPECT_EQ(stream.status(), QDataStream::Ok);
  return model;
}

}  // namespace brisk_test
