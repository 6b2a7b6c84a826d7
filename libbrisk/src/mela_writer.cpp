/*
 * Turns a CvAppModel into numbered records in the registry: strings, objects, arrays, class
 * definitions and the references between them. A parent is built before its children: it calls
 * reserve, which takes the next id, queues it and yields a reference, and the child's build method
 * later takes that id from the front of the queue. save therefore has to call the build methods in
 * exactly the order of the reservations, level by level through the graph. The pending lists hold
 * the tracks, beats and vibrato curves that a later pass needs again.
 */
#include "brisk/mela_writer.h"

#include "brisk/array_records.h"
#include "brisk/helper.h"
#include "brisk/objects.h"
#include "brisk/primitive_value.h"
#include "brisk/remoting_type_info.h"
#include "brisk/simple_records.h"

namespace Brisk {
namespace {

const char kModelLibrary[] =
    "Vocalune.Model, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const char kLibraryLibrary[] =
    "Vocalune.Library, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The "_version" counters that the legacy program's lists carry.
constexpr int kTrackListVersion = 4;
constexpr int kTempoListVersion = 2;
constexpr int kBeatListVersion = 2;
constexpr int kNoteListVersion = 1054;
// The capacity a growing .NET list takes first; it doubles from there.
constexpr int kFirstListCapacity = 4;

QString backing(const char* property) { return Helper::toBackingField(property); }

}  // namespace

MelaWriter::MelaWriter(const CvAppModel& model, Shape shape) : model(model), shape_(shape) {}

MelaWriter::~MelaWriter() = default;

QSharedPointer<StringObject> MelaWriter::createString(const QString& text, int id) {
  auto string = QSharedPointer<StringObject>::create(text);
  string->objectId = id;
  registry.objects.insert(id, string);
  return string;
}

QSharedPointer<PrimitiveObject> MelaWriter::createPrimitive(const PrimitiveValue& value) {
  return QSharedPointer<PrimitiveObject>::create(value);
}

QSharedPointer<DeferredReferenceObject> MelaWriter::createReference(int id) {
  return QSharedPointer<DeferredReferenceObject>::create(id);
}

QSharedPointer<PrimitiveListObject> MelaWriter::createPrimitiveList(
    const PrimitiveValueArray& array, int id) {
  auto list = QSharedPointer<PrimitiveListObject>::create();
  list->values = array;
  list->objectId = id;
  registry.objects.insert(id, list);
  return list;
}

// The first object of a class also carries the class definition and goes into registry.classes;
// later ones go into registry.objects and name the first one's id as their classId. If the first
// note has id 40 and the next 41, both get classId 40.
QSharedPointer<AbstractObject> MelaWriter::registerObject(ClassKey key, int id,
                                                          const Members& members) {
  auto mapping = QSharedPointer<MappingObject>::create();
  mapping->objectId = id;
  mapping->members = members;
  QSharedPointer<AbstractObject> holder = mapping;
  // Zero means the class has no definition yet. It cannot be a real id, as the root has 1, counted
  // ids start at 4 and enum ids are negative.
  if (classIds[key] != 0) {
    registry.objects.insert(id, mapping);
  } else {
    QSharedPointer<ClassMemberObject> definition = createClassDef(key, id);
    definition->objectId = id;
    definition->mapping = mapping;
    registry.classes.insert(id, definition);
    classIds[key] = id;
    holder = definition;
  }
  mapping->classId = classIds[key];
  return holder;
}

// In the framework shape a text seen before becomes a reference to its first string: if a lyric
// first got id 50, its next use returns a reference to 50 and takes no new id. Otherwise each call
// makes a string of its own.
QSharedPointer<AbstractObject> MelaWriter::newString(const QString& text) {
  // Qt treats a null and an empty QString as equal, so null is kept out of the table lest it
  // become a reference to an empty string.
  if (shape_ == Shape::kFrameworkShaped && !text.isNull()) {
    if (const auto first = stringIds_.constFind(text); first != stringIds_.cend()) {
      return createReference(first.value());
    }
    // This must be the id that the ++counter_ below hands out, so nothing may take an id in
    // between.
    stringIds_.insert(text, counter_ + 1);
  }
  return createString(text, ++counter_);
}

QSharedPointer<AbstractObject> MelaWriter::reserve() {
  reserved_.enqueue(++counter_);
  return createReference(counter_);
}

// Nothing is queued for an unset part, which becomes a null member. The later pass has to test the
// same condition, or it would take an id that belongs to another object.
QSharedPointer<AbstractObject> MelaWriter::reserveIfSet(bool set) {
  return set ? reserve() : QSharedPointer<AbstractObject>();
}

// An enum goes straight into its parent's member instead of through the queue. Its id is the
// negated counter, so with the counter at 20 the enum gets -21 and the next object 22.
QSharedPointer<AbstractObject> MelaWriter::newEnum(ClassKey key, int value) {
  const int id = -(++counter_);
  return registerObject(key, id, {{"value__", createPrimitive(PrimitiveValue(value))}});
}

int MelaWriter::takeReserved() { return reserved_.dequeue(); }

bool MelaWriter::save() {
  rootId = 1;
  modelLibraryId = 2;
  libraryLibraryId = 3;
  // Ids 1 to 3 belong to the root and the two libraries, so the first counted id is 4.
  counter_ = libraryLibraryId;
  reserved_.clear();
  stringIds_.clear();
  pendingSingingTracks_.clear();
  pendingBeatSizes_.clear();
  pendingVibratoLines_.clear();

  registry.header = QSharedPointer<SerializationHeader>::create();
  registry.header->rootId = rootId;
  registry.header->headerId = -1;
  registry.header->majorVersion = 1;
  registry.header->minorVersion = 0;
  registry.libraries.insert(modelLibraryId, kModelLibrary);
  registry.libraries.insert(libraryLibraryId, kLibraryLibrary);

  // A null entry in the track list has nothing to write; it is left out.
  QList<QSharedPointer<CvITrack>> tracks;
  for (const QSharedPointer<CvITrack>& track : model.trackList) {
    if (!track.isNull()) tracks.append(track);
  }

  // The first ids show the scheme. The project path takes 4, and the root reserves 5, 6 and 7 for
  // the tempo, beat and track lists. The tempo list takes 5 and reserves 8 for its buffer, the
  // beat list takes 6 and reserves 9, and the track list, which has no separate buffer, takes 7
  // and reserves 10 for its array.
  buildRoot();
  buildSerialList(SongTempoList);
  buildSerialList(SongBeatList);
  buildBuffer(TrackList, tracks.size(), kTrackListVersion);
  buildBuffer(SongTempoListBuf, model.tempoList.size(), kTempoListVersion);
  buildBuffer(SongBeatListBuf, model.beatList.size(), kBeatListVersion);
  buildArray("Vocalune.Model.ITrack", tracks.size());
  buildArray("Vocalune.Model.SingingGeneralConcept.SongTempo", model.tempoList.size());
  buildArray("Vocalune.Model.SingingGeneralConcept.SongBeat", model.beatList.size());
  for (const QSharedPointer<CvITrack>& track : tracks) {
    // Only singing tracks have children for the later passes; an instrument track reserves
    // nothing.
    if (track->type() == 0) {
      auto singing = track.staticCast<CvSingingTrack>();
      pendingSingingTracks_.append(singing);
      buildSingingTrack(*singing);
    } else {
      buildInstrumentTrack(static_cast<const CvInstrumentTrack&>(*track));
    }
  }
  for (const CvSongTempo& tempo : model.tempoList) buildTempo(tempo);
  for (const CvSongBeat& beat : model.beatList) buildBeat(beat);

  // The order has to match the reservations in buildSingingTrack: pitch, volume, breath, gender,
  // power.
  const auto curvesOf = [](const CvSingingTrack& track) {
    return QList<Curve>{track.editedPitchLine, track.editedVolumeLine, track.editedBreathLine,
                        track.editedGenderLine, track.editedPowerLine};
  };
  for (const auto& track : pendingSingingTracks_) {
    buildSerialList(NoteList);
    for (const Curve& curve : curvesOf(*track)) {
      if (!curve.isNull()) buildLineParam();
    }
  }
  // The beats were built after all tracks, so their sizes are queued behind the note lists and
  // curves of every singing track.
  for (const CvSongBeat& beat : pendingBeatSizes_) buildBeatSize(beat);
  for (const auto& track : pendingSingingTracks_) {
    buildBuffer(NoteListBuf, track->noteList.size(), kNoteListVersion);
    for (const Curve& curve : curvesOf(*track)) {
      if (!curve.isNull()) buildPayload(*curve);
    }
  }
  // All arrays come before any note. With two tracks, both array ids are at the front of the
  // queue, and building the first track's notes right after its array would give a note the second
  // array's id.
  for (const auto& track : pendingSingingTracks_) {
    buildArray("Vocalune.Model.Note", track->noteList.size());
  }
  for (const auto& track : pendingSingingTracks_) {
    for (const CvNote& note : track->noteList) buildNote(note);
  }
  for (const auto& track : pendingSingingTracks_) {
    for (const CvNote& note : track->noteList) buildNoteParts(note);
  }
  // Each line object reserves its payload in list order, so the payloads can only follow once all
  // lines are built.
  for (int i = 0; i < pendingVibratoLines_.size(); ++i) buildLineParam();
  for (const Curve& curve : pendingVibratoLines_) buildPayload(*curve);
  return true;
}

void MelaWriter::buildRoot() {
  Members members;
  members.insert(backing("ActualProjectFilePath"), {});
  members.insert(backing("ProjectFilePath"), newString(model.projectFilePath));
  members.insert("_firstNumerialKeyNameAtIndex",
                 createPrimitive(PrimitiveValue(model.firstNumerialKeyNameAtIndex)));
  members.insert("_isNumerialKeyName", createPrimitive(PrimitiveValue(model.isNumerialKeyName)));
  members.insert("_isTriplet", createPrimitive(PrimitiveValue(model.isTriplet)));
  members.insert("_quantize", createPrimitive(PrimitiveValue(model.quantize)));
  // save builds these three in this same order.
  members.insert("_tempoList", reserve());
  members.insert("_beatList", reserve());
  members.insert("_trackList", reserve());
  registerObject(AppModel, rootId, members);
}

// Both members of a serial list refer to its one buffer.
void MelaWriter::buildSerialList(ClassKey key) {
  const int id = takeReserved();
  // Reserved once and used twice; a second reserve would queue an id that no build call takes.
  const QSharedPointer<AbstractObject> buffer = reserve();
  registerObject(key, id, {{"SerialItemList`1+_buf", buffer}, {"_buf", buffer}});
}

// size counts the entries in use, while the array behind _items may be longer, see arrayLength.
void MelaWriter::buildBuffer(ClassKey key, int size, int version) {
  const int id = takeReserved();
  registerObject(key, id,
                 {{"_items", reserve()},
                  {"_size", createPrimitive(PrimitiveValue(size))},
                  {"_version", createPrimitive(PrimitiveValue(version))}});
}

// In the framework shape, sizes 1 to 4 give 4, 5 gives 8 and 9 gives 16; an empty list keeps an
// array of length 0.
int MelaWriter::arrayLength(int size) const {
  if (shape_ == Shape::kExact || size == 0) return size;
  int capacity = kFirstListCapacity;
  while (capacity < size) capacity *= 2;
  return capacity;
}

// The backing array refers to each element in order; the rest of its length is null.
void MelaWriter::buildArray(const QString& elementClass, int size) {
  const int id = takeReserved();
  const int length = arrayLength(size);
  auto array = QSharedPointer<ObjectListObject>::create();
  for (int i = 0; i < size; ++i) array->values.append(reserve());
  // resize pads with null pointers: five elements in the framework shape give eight values, the
  // last three null.
  array->values.resize(length);
  // Id and length are held both here and in binaryArray, and the two copies have to agree with
  // each other and with values.
  array->objectId = id;
  array->lengths = {length};
  array->isBinaryArray = true;
  array->binaryArray.objectId = id;
  array->binaryArray.binaryArrayType = BinaryArrayTypeEnumeration::Single;
  array->binaryArray.rank = 1;
  array->binaryArray.lengths = {length};
  array->binaryArray.binaryType = BinaryTypeEnumeration::Class;
  array->binaryArray.additionInfo = RemotingTypeInfo(ClassTypeInfo(elementClass, modelLibraryId));
  registry.objects.insert(id, array);
}

void MelaWriter::buildSingingTrack(const CvSingingTrack& track) {
  const int id = takeReserved();
  Members members;
  members.insert("_needRefreshBaseMetadataFlag",
                 createPrimitive(PrimitiveValue(track.needRefreshBaseMetadataFlag)));
  members.insert("_noteList", reserve());
  members.insert("_editedPitchLine", reserveIfSet(!track.editedPitchLine.isNull()));
  members.insert("_editedVolumeLine", reserveIfSet(!track.editedVolumeLine.isNull()));
  members.insert("_editedBreathLine", reserveIfSet(!track.editedBreathLine.isNull()));
  members.insert("_editedGenderLine", reserveIfSet(!track.editedGenderLine.isNull()));
  members.insert("_editedPowerLine", reserveIfSet(!track.editedPowerLine.isNull()));
  members.insert("_reverbPreset", newEnum(ReverbPreset, track.reverbPreset));
  members.insert("_volume", createPrimitive(PrimitiveValue(track.volume)));
  members.insert("_pan", createPrimitive(PrimitiveValue(track.pan)));
  members.insert("_name", newString(track.name));
  members.insert("_mute", createPrimitive(PrimitiveValue(track.mute)));
  members.insert("_solo", createPrimitive(PrimitiveValue(track.solo)));
  members.insert(backing("AISingerId"), newString(track.aiSingerId));
  registerObject(SingingTrack, id, members);
}

void MelaWriter::buildInstrumentTrack(const CvInstrumentTrack& track) {
  const int id = takeReserved();
  Members members;
  members.insert("_volume", createPrimitive(PrimitiveValue(track.volume)));
  members.insert("_pan", createPrimitive(PrimitiveValue(track.pan)));
  members.insert("_name", newString(track.name));
  members.insert("_mute", createPrimitive(PrimitiveValue(track.mute)));
  members.insert("_solo", createPrimitive(PrimitiveValue(track.solo)));
  members.insert(backing("SampleRate"), createPrimitive(PrimitiveValue(track.sampleRate)));
  members.insert(backing("SampleCount"), createPrimitive(PrimitiveValue(track.sampleCount)));
  members.insert(backing("ChannelCount"), createPrimitive(PrimitiveValue(track.channelCount)));
  members.insert(backing("OffsetInPos"), createPrimitive(PrimitiveValue(track.offsetInPos)));
  members.insert(backing("InstrumentFilePath"), newString(track.instrumentFilePath));
  registerObject(InstrumentTrack, id, members);
}

void MelaWriter::buildTempo(const CvSongTempo& tempo) {
  const int id = takeReserved();
  registerObject(SongTempo, id,
                 {{backing("Overlaped"), createPrimitive(PrimitiveValue(tempo.overlapped))},
                  {"_pos", createPrimitive(PrimitiveValue(tempo.pos))},
                  {"_tempo", createPrimitive(PrimitiveValue(tempo.tempo))}});
}

void MelaWriter::buildBeat(const CvSongBeat& beat) {
  const int id = takeReserved();
  Members members;
  members.insert(backing("Overlaped"), createPrimitive(PrimitiveValue(beat.overlapped)));
  members.insert("_barIndex", createPrimitive(PrimitiveValue(beat.barIndex)));
  members.insert("_beatSize", reserve());
  registerObject(SongBeat, id, members);
  pendingBeatSizes_.append(beat);
}

void MelaWriter::buildBeatSize(const CvSongBeat& beat) {
  const int id = takeReserved();
  registerObject(BeatSize, id,
                 {{"_x", createPrimitive(PrimitiveValue(beat.x))},
                  {"_y", createPrimitive(PrimitiveValue(beat.y))}});
}

// No curve is needed here, as the object only refers to its payload; buildPayload later fills in
// the points under the id reserved now.
void MelaWriter::buildLineParam() {
  const int id = takeReserved();
  registerObject(LineParam, id, {{"LineParam", reserve()}});
}

void MelaWriter::buildPayload(const CvLineParam& curve) {
  createPrimitiveList(PrimitiveValueArray(lineParamBytes(curve), PrimitiveTypeEnumeration::Byte),
                      takeReserved());
}

void MelaWriter::buildNote(const CvNote& note) {
  const int id = takeReserved();
  Members members;
  members.insert("_startPos", createPrimitive(PrimitiveValue(note.startPos)));
  members.insert("_widthPos", createPrimitive(PrimitiveValue(note.widthPos)));
  members.insert("_keyIndex", createPrimitive(PrimitiveValue(note.keyIndex)));
  members.insert("_lyric", newString(note.lyric));
  members.insert("_pronouncing", newString(note.pronouncing));
  members.insert(backing("Overlaped"), createPrimitive(PrimitiveValue(note.overlapped)));
  members.insert(backing("VibratoPercent"), createPrimitive(PrimitiveValue(note.vibratoPercent)));
  members.insert("_headTag", newEnum(NoteHeadTag, note.headTag));
  // These three reservations set the order in which buildNoteParts has to build: phone info,
  // vibrato, percent info.
  members.insert(backing("NotePhoneInfo"), reserveIfSet(!note.notePhoneInfo.isNull()));
  members.insert(backing("Vibrato"), reserveIfSet(!note.vibrato.isNull()));
  members.insert(backing("VibratoPercentInfo"), reserveIfSet(!note.vibratoPercentInfo.isNull()));
  registerObject(Note, id, members);
}

void MelaWriter::buildNoteParts(const CvNote& note) {
  if (const auto& info = note.notePhoneInfo; !info.isNull()) {
    const int id = takeReserved();
    registerObject(
        NotePhoneInfo, id,
        {{backing("HeadPhoneTimeInSec"), createPrimitive(PrimitiveValue(info->headPhoneTimeInSec))},
         {backing("MidPartOverTailPartRatio"),
          createPrimitive(PrimitiveValue(info->midPartOverTailPartRatio))}});
  }
  if (const auto& vibrato = note.vibrato; !vibrato.isNull()) {
    const int id = takeReserved();
    Members members;
    members.insert(backing("IsAntiPhase"), createPrimitive(PrimitiveValue(vibrato->isAntiPhase)));
    members.insert("_ampLine", reserveIfSet(!vibrato->ampLine.isNull()));
    members.insert("_freqLine", reserveIfSet(!vibrato->freqLine.isNull()));
    registerObject(VibratoStyle, id, members);
    // Appended in the order of the two reservations above, ampLine before freqLine, since save
    // takes their ids in the order of this list.
    if (!vibrato->ampLine.isNull()) pendingVibratoLines_.append(vibrato->ampLine);
    if (!vibrato->freqLine.isNull()) pendingVibratoLines_.append(vibrato->freqLine);
  }
  if (const auto& span = note.vibratoPercentInfo; !span.isNull()) {
    const int id = takeReserved();
    registerObject(VibratoPercentInfo, id,
                   {{"_startPercent", createPrimitive(PrimitiveValue(span->startPercent))},
                    {"_endPercent", createPrimitive(PrimitiveValue(span->endPercent))}});
  }
}

}  // namespace Brisk
