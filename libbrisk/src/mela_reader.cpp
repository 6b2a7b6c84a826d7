#include "brisk/mela_reader.h"

#include <QDataStream>
#include <QDebug>

#include "brisk/helper.h"
#include "brisk/objects.h"
#include "brisk/primitive_value.h"

namespace Brisk {

// A member of a legacy class: a plain field, or an auto-property stored in its backing field.
struct MelaReader::Member {
  enum Kind { Field, Property };

  static Member field(const QString& name) { return {name, Field}; }
  static Member property(const QString& name) { return {name, Property}; }

  QString key() const { return kind == Property ? Helper::toBackingField(name) : name; }

  // Emits the message for a member that could not be read and returns false.
  bool notFound() const {
    const char* text = kind == Property ? "Mela: Property \"%1\" not found"
                                        : "Mela: Member variable \"%1\" not found";
    qDebug().noquote() << QString::fromLatin1(text).arg(name);
    return false;
  }

  QString name;
  Kind kind;
};

namespace {

bool cannotBeNull(const QString& what) {
  qDebug().noquote() << QStringLiteral("Mela: \"%1\" cannot be null").arg(what);
  return false;
}

bool lineParamFailed() {
  qDebug().noquote() << QStringLiteral("Mela: LineParam deserialize failed");
  return false;
}

// The class instance an object stands for, or null when it is none (a string, a list, ...).
QSharedPointer<MappingObject> asInstance(const QSharedPointer<AbstractObject>& object) {
  if (object.isNull()) return {};
  if (object->type == AbstractObject::Mapping) return object.staticCast<MappingObject>();
  if (object->type == AbstractObject::ClassMember) {
    return object.staticCast<ClassMemberObject>()->mapping;
  }
  return {};
}

template <typename T>
T valueOf(const PrimitiveValue& value);
template <>
bool valueOf<bool>(const PrimitiveValue& value) {
  return value.toBool();
}
template <>
int valueOf<int>(const PrimitiveValue& value) {
  return value.toInt32();
}
template <>
float valueOf<float>(const PrimitiveValue& value) {
  return value.toSingle();
}
template <>
double valueOf<double>(const PrimitiveValue& value) {
  return value.toDouble();
}

template <typename T>
PrimitiveTypeEnumeration primitiveTypeOf();
template <>
PrimitiveTypeEnumeration primitiveTypeOf<bool>() {
  return PrimitiveTypeEnumeration::Boolean;
}
template <>
PrimitiveTypeEnumeration primitiveTypeOf<int>() {
  return PrimitiveTypeEnumeration::Int32;
}
template <>
PrimitiveTypeEnumeration primitiveTypeOf<float>() {
  return PrimitiveTypeEnumeration::Single;
}
template <>
PrimitiveTypeEnumeration primitiveTypeOf<double>() {
  return PrimitiveTypeEnumeration::Double;
}

// Absent or null reads as zero; there is no widening between primitive types.
template <typename T>
bool readTyped(const NrbfRegistry& registry, const MelaReader::Members& members, const QString& key,
               T& out) {
  PrimitiveValue value;
  if (!registry.findPrimitive(members, key, value)) return false;
  if (!value.isValid()) {
    out = T();
    return true;
  }
  if (value.type() != primitiveTypeOf<T>()) return false;
  out = valueOf<T>(value);
  return true;
}

}  // namespace

MelaReader::MelaReader(const NrbfRegistry& registry) : registry(registry) {}

MelaReader::~MelaReader() = default;

bool MelaReader::readValue(const Members& members, const Member& member, bool& out) {
  return readTyped(registry, members, member.key(), out) || member.notFound();
}

bool MelaReader::readValue(const Members& members, const Member& member, int& out) {
  return readTyped(registry, members, member.key(), out) || member.notFound();
}

bool MelaReader::readValue(const Members& members, const Member& member, float& out) {
  return readTyped(registry, members, member.key(), out) || member.notFound();
}

bool MelaReader::readValue(const Members& members, const Member& member, double& out) {
  return readTyped(registry, members, member.key(), out) || member.notFound();
}

bool MelaReader::readValue(const Members& members, const Member& member, QString& out) {
  return registry.findString(members, member.key(), out) || member.notFound();
}

bool MelaReader::readObject(const Members& members, const Member& member,
                            QSharedPointer<MappingObject>& out) {
  return registry.findObject(members, member.key(), out) || member.notFound();
}

bool MelaReader::load() {
  QSharedPointer<MappingObject> root;
  if (!registry.header.isNull()) root = asInstance(registry.findReference(registry.header->rootId));
  if (root.isNull()) return cannotBeNull(QStringLiteral("AppModel"));
  const Members& members = root->members;

  CvAppModel scratch;
  const bool ok =
      readValue(members, Member::property("ProjectFilePath"), scratch.projectFilePath) &&
      readValue(members, Member::field("_quantize"), scratch.quantize) &&
      readValue(members, Member::field("_isTriplet"), scratch.isTriplet) &&
      readValue(members, Member::field("_isNumerialKeyName"), scratch.isNumerialKeyName) &&
      readValue(members, Member::field("_firstNumerialKeyNameAtIndex"),
                scratch.firstNumerialKeyNameAtIndex) &&
      readSerialList(members, "_beatList", "List<SongBeat>", scratch.beatList,
                     [this](const Members& m, CvSongBeat& beat) { return readBeat(m, beat); }) &&
      readSerialList(
          members, "_tempoList", "List<SongTempo>", scratch.tempoList,
          [this](const Members& m, CvSongTempo& tempo) { return readTempo(m, tempo); }) &&
      readTracks(members, scratch.trackList);
  if (!ok) return false;
  model = scratch;
  return true;
}

template <typename T, typename ReadElement>
bool MelaReader::readSerialList(const Members& members, const QString& memberName,
                                const QString& displayName, QList<T>& out,
                                ReadElement readElement) {
  ObjectList list;
  if (!readSerialObjectList(members, memberName, displayName, list)) return false;
  for (const QSharedPointer<AbstractObject>& slot : list) {
    const QSharedPointer<AbstractObject> element = registry.resolveReference(slot);
    if (element.isNull()) continue;  // unused capacity of the backing array
    const QSharedPointer<MappingObject> instance = asInstance(element);
    if (instance.isNull()) return Member::field("_items").notFound();
    T value;
    if (!readElement(instance->members, value)) return false;
    out.append(value);
  }
  return true;
}

bool MelaReader::readSerialObjectList(const Members& members, const QString& memberName,
                                      const QString& displayName, ObjectList& list) {
  QSharedPointer<MappingObject> wrapper;
  if (!readObject(members, Member::field(memberName), wrapper)) return false;
  if (wrapper.isNull()) return true;
  QSharedPointer<MappingObject> buffer;
  if (!readObject(wrapper->members, Member::field("_buf"), buffer)) return false;
  if (buffer.isNull()) return cannotBeNull(displayName);
  return registry.findObjectList(buffer->members, "_items", list) ||
         Member::field("_items").notFound();
}

bool MelaReader::readTempo(const Members& members, CvSongTempo& tempo) {
  return readValue(members, Member::property("Overlaped"), tempo.overlapped) &&
         readValue(members, Member::field("_pos"), tempo.pos) &&
         readValue(members, Member::field("_tempo"), tempo.tempo);
}

bool MelaReader::readBeat(const Members& members, CvSongBeat& beat) {
  QSharedPointer<MappingObject> size;
  if (!readValue(members, Member::property("Overlaped"), beat.overlapped) ||
      !readValue(members, Member::field("_barIndex"), beat.barIndex) ||
      !readObject(members, Member::field("_beatSize"), size)) {
    return false;
  }
  if (size.isNull()) return true;
  return readValue(size->members, Member::field("_x"), beat.x) &&
         readValue(size->members, Member::field("_y"), beat.y);
}

bool MelaReader::readTracks(const Members& root, QList<QSharedPointer<CvITrack>>& tracks) {
  QSharedPointer<MappingObject> trackList;
  if (!readObject(root, Member::field("_trackList"), trackList)) return false;
  if (trackList.isNull()) return cannotBeNull(QStringLiteral("List<ITrack>"));
  ObjectList items;
  if (!registry.findObjectList(trackList->members, "_items", items)) {
    return Member::field("_items").notFound();
  }
  for (const QSharedPointer<AbstractObject>& slot : items) {
    const QSharedPointer<AbstractObject> element = registry.resolveReference(slot);
    if (element.isNull()) continue;
    const QSharedPointer<MappingObject> instance = asInstance(element);
    const QString className = instance.isNull() ? QString() : instance->className;
    if (className.contains(QLatin1String("SingingTrack"), Qt::CaseInsensitive)) {
      auto track = QSharedPointer<CvSingingTrack>::create();
      if (!readSingingTrack(instance->members, *track)) return false;
      tracks.append(track);
    } else if (className.contains(QLatin1String("InstrumentTrack"), Qt::CaseInsensitive)) {
      auto track = QSharedPointer<CvInstrumentTrack>::create();
      if (!readInstrumentTrack(instance->members, *track)) return false;
      tracks.append(track);
    } else {
      qDebug().noquote() << QStringLiteral("Mela: \"%1\" class name not correct").arg("ITrack");
      return false;
    }
  }
  return true;
}

bool MelaReader::readITrack(const Members& members, CvITrack& track) {
  return readValue(members, Member::field("_volume"), track.volume) &&
         readValue(members, Member::field("_pan"), track.pan) &&
         readValue(members, Member::field("_name"), track.name) &&
         readValue(members, Member::field("_mute"), track.mute) &&
         readValue(members, Member::field("_solo"), track.solo);
}

bool MelaReader::readSingingTrack(const Members& members, CvSingingTrack& track) {
  int reverbPreset = -1;
  if (!readITrack(members, track) ||
      !readValue(members, Member::property("AISingerId"), track.aiSingerId) ||
      !readValue(members, Member::field("_needRefreshBaseMetadataFlag"),
                 track.needRefreshBaseMetadataFlag) ||
      !readEnum(members, "_reverbPreset", reverbPreset)) {
    return false;
  }
  if (reverbPreset < -1 || reverbPreset > 18) {
    qDebug().noquote() << QStringLiteral("MEla: Invalid ReverbPreset value %1").arg(reverbPreset);
    return false;
  }
  track.reverbPreset = reverbPreset;
  return readCurve(members, "_editedBreathLine", track.editedBreathLine) &&
         readCurve(members, "_editedGenderLine", track.editedGenderLine) &&
         readCurve(members, "_editedPitchLine", track.editedPitchLine) &&
         readCurve(members, "_editedVolumeLine", track.editedVolumeLine) &&
         readCurve(members, "_editedPowerLine", track.editedPowerLine) &&
         readSerialList(members, "_noteList", "List<Note>", track.noteList,
                        [this](const Members& m, CvNote& note) { return readNote(m, note); });
}

bool MelaReader::readInstrumentTrack(const Members& members, CvInstrumentTrack& track) {
  return readITrack(members, track) &&
         readValue(members, Member::property("SampleRate"), track.sampleRate) &&
         readValue(members, Member::property("SampleCount"), track.sampleCount) &&
         readValue(members, Member::property("ChannelCount"), track.channelCount) &&
         readValue(members, Member::property("OffsetInPos"), track.offsetInPos) &&
         readValue(members, Member::property("InstrumentFilePath"), track.instrumentFilePath);
}

bool MelaReader::readEnum(const Members& members, const QString& memberName, int& value) {
  QSharedPointer<MappingObject> boxed;
  if (!readObject(members, Member::field(memberName), boxed)) return false;
  if (boxed.isNull()) return true;
  return readValue(boxed->members, Member::field("value__"), value);
}

bool MelaReader::readCurve(const Members& members, const QString& memberName,
                           QSharedPointer<CvLineParam>& curve) {
  QSharedPointer<MappingObject> object;
  if (!readObject(members, Member::field(memberName), object)) return false;
  if (object.isNull()) return true;
  curve = QSharedPointer<CvLineParam>::create();
  return readLineParam(object->members, *curve);
}

bool MelaReader::readLineParam(const Members& members, CvLineParam& curve) {
  QByteArray bytes;
  if (!registry.findByteArray(members, "LineParam", PrimitiveTypeEnumeration::Byte, bytes)) {
    return Member::field("LineParam").notFound();
  }
  if (bytes.isEmpty()) return true;
  QDataStream stream(bytes);
  stream.setByteOrder(QDataStream::LittleEndian);
  qint32 count = 0;
  stream >> count;
  if (stream.status() != QDataStream::Ok) return lineParamFailed();
  for (qint32 i = 0; i < count; ++i) {
    CvLineParamPoint point;
    stream >> point.pos >> point.value;
    if (stream.status() != QDataStream::Ok) return lineParamFailed();
    curve.push_back(point);
  }
  return true;
}

bool MelaReader::readNote(const Members& members, CvNote& note) {
  if (!readValue(members, Member::field("_startPos"), note.startPos) ||
      !readValue(members, Member::field("_widthPos"), note.widthPos) ||
      !readValue(members, Member::field("_keyIndex"), note.keyIndex) ||
      !readValue(members, Member::field("_lyric"), note.lyric) ||
      !readValue(members, Member::field("_pronouncing"), note.pronouncing) ||
      !readValue(members, Member::property("Overlaped"), note.overlapped) ||
      !readValue(members, Member::property("VibratoPercent"), note.vibratoPercent)) {
    return false;
  }
  int headTag = 0;
  if (!readEnum(members, "_headTag", headTag)) return false;
  if (headTag < 0 || headTag > 2) {
    qDebug().noquote() << QStringLiteral("MEla: Invalid NoteHeadTag value %1").arg(headTag);
    return false;
  }
  note.headTag = headTag;

  QSharedPointer<MappingObject> object;
  if (!readObject(members, Member::property("VibratoPercentInfo"), object)) return false;
  if (!object.isNull()) {
    note.vibratoPercentInfo = QSharedPointer<CvVibratoPercentInfo>::create();
    if (!readValue(object->members, Member::field("_startPercent"),
                   note.vibratoPercentInfo->startPercent) ||
        !readValue(object->members, Member::field("_endPercent"),
                   note.vibratoPercentInfo->endPercent)) {
      return false;
    }
  }
  if (!readObject(members, Member::property("NotePhoneInfo"), object)) return false;
  if (!object.isNull()) {
    note.notePhoneInfo = QSharedPointer<CvNotePhoneInfo>::create();
    if (!readValue(object->members, Member::property("HeadPhoneTimeInSec"),
                   note.notePhoneInfo->headPhoneTimeInSec) ||
        !readValue(object->members, Member::property("MidPartOverTailPartRatio"),
                   note.notePhoneInfo->midPartOverTailPartRatio)) {
      return false;
    }
  }
  if (!readObject(members, Member::property("Vibrato"), object)) return false;
  if (object.isNull()) return true;
  note.vibrato = QSharedPointer<CvVibratoStyle>::create();
  return readVibrato(object->members, *note.vibrato);
}

bool MelaReader::readVibrato(const Members& members, CvVibratoStyle& vibrato) {
  return readValue(members, Member::property("IsAntiPhase"), vibrato.isAntiPhase) &&
         readCurve(members, "_ampLine", vibrato.ampLine) &&
         readCurve(members, "_freqLine", vibrato.freqLine);
}

}  // namespace Brisk
