// The members of the legacy classes that the model is read from.
#pragma once

#include <QString>

namespace Brisk {

// A member of a legacy class: a plain field, or an auto-property stored in its backing field.
struct MelaKey {
  enum Id {
    ProjectFilePath,
    Quantize,
    IsTriplet,
    IsNumerialKeyName,
    FirstNumerialKeyNameAtIndex,
    BeatList,
    TempoList,
    TrackList,
    Buf,
    Items,
    Overlaped,
    Pos,
    Tempo,
    BarIndex,
    BeatSize,
    X,
    Y,
    Volume,
    Pan,
    Name,
    Mute,
    Solo,
    AISingerId,
    NeedRefreshBaseMetadataFlag,
    ReverbPreset,
    EditedBreathLine,
    EditedGenderLine,
    EditedPitchLine,
    EditedVolumeLine,
    EditedPowerLine,
    NoteList,
    SampleRate,
    SampleCount,
    ChannelCount,
    OffsetInPos,
    InstrumentFilePath,
    EnumValue,
    LineParam,
    StartPos,
    WidthPos,
    KeyIndex,
    Lyric,
    Pronouncing,
    VibratoPercent,
    HeadTag,
    VibratoPercentInfo,
    StartPercent,
    EndPercent,
    NotePhoneInfo,
    HeadPhoneTimeInSec,
    MidPartOverTailPartRatio,
    Vibrato,
    IsAntiPhase,
    AmpLine,
    FreqLine,
    Count
  };

  static const MelaKey& of(Id id);

  // Emits the message for a member that could not be read and returns false.
  bool notFound() const;

  Id id;
  QString name;
  // The name the member is stored under.
  QString stored;
  bool property;
};

}  // namespace Brisk
