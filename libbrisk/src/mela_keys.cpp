/*
 * Supplies the names under which members of the legacy classes are looked up. A constant table
 * lists each name and whether it is an auto-property; on first use it is turned into MelaKey
 * objects, with properties stored under their backing field name. MelaKey::of() then hands out
 * references into that one array.
 */
#include "mela_keys.h"

#include <QDebug>
#include <array>

#include "brisk/helper.h"

namespace Brisk {

namespace {

struct KeySpec {
  const char* name;
  bool property;
};

// Indexed by MelaKey::Id, so the entries must follow the order of the enum: Overlaped is entry 10
// in both. A forgotten entry at the end would still compile and leave a null name.
constexpr std::array<KeySpec, MelaKey::Count> kKeys = {{
    {"ProjectFilePath", true},
    {"_quantize", false},
    {"_isTriplet", false},
    {"_isNumerialKeyName", false},
    {"_firstNumerialKeyNameAtIndex", false},
    {"_beatList", false},
    {"_tempoList", false},
    {"_trackList", false},
    {"_buf", false},
    {"_items", false},
    {"Overlaped", true},
    {"_pos", false},
    {"_tempo", false},
    {"_barIndex", false},
    {"_beatSize", false},
    {"_x", false},
    {"_y", false},
    {"_volume", false},
    {"_pan", false},
    {"_name", false},
    {"_mute", false},
    {"_solo", false},
    {"AISingerId", true},
    {"_needRefreshBaseMetadataFlag", false},
    {"_reverbPreset", false},
    {"_editedBreathLine", false},
    {"_editedGenderLine", false},
    {"_editedPitchLine", false},
    {"_editedVolumeLine", false},
    {"_editedPowerLine", false},
    {"_noteList", false},
    {"SampleRate", true},
    {"SampleCount", true},
    {"ChannelCount", true},
    {"OffsetInPos", true},
    {"InstrumentFilePath", true},
    {"value__", false},
    {"LineParam", false},
    {"_startPos", false},
    {"_widthPos", false},
    {"_keyIndex", false},
    {"_lyric", false},
    {"_pronouncing", false},
    {"VibratoPercent", true},
    {"_headTag", false},
    {"VibratoPercentInfo", true},
    {"_startPercent", false},
    {"_endPercent", false},
    {"NotePhoneInfo", true},
    {"HeadPhoneTimeInSec", true},
    {"MidPartOverTailPartRatio", true},
    {"Vibrato", true},
    {"IsAntiPhase", true},
    {"_ampLine", false},
    {"_freqLine", false},
}};

std::array<MelaKey, MelaKey::Count> makeKeys() {
  std::array<MelaKey, MelaKey::Count> keys;
  for (int id = 0; id < MelaKey::Count; ++id) {
    const KeySpec& spec = kKeys[static_cast<size_t>(id)];
    const QString name = QString::fromLatin1(spec.name);
    keys[static_cast<size_t>(id)] = {static_cast<MelaKey::Id>(id), name,
                                     spec.property ? Helper::toBackingField(name) : name,
                                     spec.property};
  }
  return keys;
}

}  // namespace

const MelaKey& MelaKey::of(Id id) {
  // Built once, on the first call, and kept until the program ends, so returned references stay
  // valid. Count is not a valid id.
  static const std::array<MelaKey, Count> keys = makeKeys();
  return keys[static_cast<size_t>(id)];
}

bool MelaKey::notFound() const {
  const char* text =
      property ? "Mela: Property \"%1\" not found" : "Mela: Member variable \"%1\" not found";
  // Uses the plain name, not the stored one. noquote() keeps QDebug from adding quotes around the
  // message and escaping those inside it.
  qDebug().noquote() << QString::fromLatin1(text).arg(name);
  return false;
}

}  // namespace Brisk
