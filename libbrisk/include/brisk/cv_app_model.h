// The legacy project model: the in-memory form of a legacy project file.
//
// This header is shared by libbrisk and by the programs that link it, which declare, fill
// through BriskStream and read these types themselves. Member order, types and defaults are
// therefore part of the library's binary interface and must not change.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <list>

#include "brisk/brisk_export.h"

namespace Brisk {

// Positions and lengths are ticks, 480 to a quarter note.
struct CvSongTempo {
  bool overlapped = false;
  int pos = 0;
  int tempo = 120;  // beats per minute times 100 once read from a file
};

struct CvSongBeat {
  bool overlapped = false;
  int barIndex = 0;
  int x = 0;  // beats per bar
  int y = 0;  // beat unit
};

struct CvLineParamPoint {
  int pos = 0;
  int value = 0;
};

// A curve keeps its points in file order, unsorted, duplicates included.
using CvLineParam = std::list<CvLineParamPoint>;

struct CvNotePhoneInfo {
  float headPhoneTimeInSec = 0;
  float midPartOverTailPartRatio = 0;
};

struct CvVibratoPercentInfo {
  float startPercent = 0;
  float endPercent = 100;
};

struct CvVibratoStyle {
  bool isAntiPhase = false;
  QSharedPointer<CvLineParam> ampLine;
  QSharedPointer<CvLineParam> freqLine;
};

struct CvNote {
  bool overlapped = false;
  QSharedPointer<CvNotePhoneInfo> notePhoneInfo;
  int vibratoPercent = 0;
  QSharedPointer<CvVibratoStyle> vibrato;
  QSharedPointer<CvVibratoPercentInfo> vibratoPercentInfo;
  int startPos = 0;
  int widthPos = 480;
  int keyIndex = 60;
  QString lyric;
  QString pronouncing;
  int headTag = 0;
};

// Base of the two track kinds. It has no virtual destructor: a track is always made through
// QSharedPointer<Concrete>::create, whose deleter destroys the concrete object. The protected
// destructor keeps anyone from deleting a track through a plain base pointer.
class BRISK_EXPORT CvITrack {
 public:
  // 0 for a singing track, 1 for an instrument track.
  virtual int type() const = 0;

  double volume = 0;
  double pan = 0;
  QString name;
  bool mute = false;
  bool solo = false;

 protected:
  explicit CvITrack(double default_volume) : volume(default_volume) {}
  CvITrack(const CvITrack&) = default;
  CvITrack& operator=(const CvITrack&) = default;
  ~CvITrack() = default;
};

class BRISK_EXPORT CvSingingTrack final : public CvITrack {
 public:
  CvSingingTrack() : CvITrack(0.7) {}
  int type() const override;

  QString aiSingerId;
  QList<CvNote> noteList;
  bool needRefreshBaseMetadataFlag = false;
  QSharedPointer<CvLineParam> editedPitchLine;
  QSharedPointer<CvLineParam> editedVolumeLine;
  QSharedPointer<CvLineParam> editedBreathLine;
  QSharedPointer<CvLineParam> editedGenderLine;
  QSharedPointer<CvLineParam> editedPowerLine;
  int reverbPreset = -1;  // -1, or one of the presets 0 to 18
};

class BRISK_EXPORT CvInstrumentTrack final : public CvITrack {
 public:
  CvInstrumentTrack() : CvITrack(0.3) {}
  int type() const override;

  double sampleRate = 0;
  int sampleCount = 0;
  int channelCount = 0;
  int offsetInPos = 0;
  QString instrumentFilePath;
};

struct CvAppModel {
  QString projectFilePath;
  QList<CvSongTempo> tempoList;
  QList<CvSongBeat> beatList;
  QList<QSharedPointer<CvITrack>> trackList;
  int quantize = 8;
  bool isTriplet = false;
  bool isNumerialKeyName = true;
  int firstNumerialKeyNameAtIndex = 0;
};

}  // namespace Brisk
