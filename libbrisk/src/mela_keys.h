// The members of the legacy classes that the model is read from.
#pragma once

#include <QString>
#include <type_traits>

#include "brisk/primitive_type.h"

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

// The primitive type a model field of type T is stored as.
template <typename T>
constexpr PrimitiveTypeEnumeration kPrimitiveTypeOf =
    std::is_same_v<T, bool>    ? PrimitiveTypeEnumeration::Boolean
    : std::is_same_v<T, int>   ? PrimitiveTypeEnumeration::Int32
    : std::is_same_v<T, float> ? PrimitiveTypeEnumeration::Single
                               : PrimitiveTypeEnumeration::Double;

}  // namespace Brisk
