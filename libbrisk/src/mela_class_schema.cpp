// The twenty .NET classes of the legacy project graph: names, assemblies, members and types,
// and the byte form of a curve.
#include <QDataStream>
#include <QIODevice>

#include "brisk/array_records.h"
#include "brisk/helper.h"
#include "brisk/mela_writer.h"
#include "brisk/objects.h"
#include "brisk/remoting_type_info.h"
#include "brisk/simple_records.h"

namespace Brisk {
namespace {

// Forms part of every generic type name built by generic(), so a change here alters class
// definitions and the members that refer to them alike.
const char kModelAssembly[] =
    "Vocalune.Model, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// One member of a class definition. The additional info has to fit the binary type: the primitive
// type for Primitive and PrimitiveArray, a class name for SystemClass, a class name with its
// library for Class, and nothing for String. define() splits these entries into the parallel lists
// of the record.
struct MemberDef {
  QString name;
  BinaryTypeEnumeration binaryType;
  RemotingTypeInfo additionInfo;
};

MemberDef primitive(const QString& name, PrimitiveTypeEnumeration type) {
  return {name, BinaryTypeEnumeration::Primitive, RemotingTypeInfo(type)};
}
MemberDef string(const QString& name) { return {name, BinaryTypeEnumeration::String, {}}; }
MemberDef systemClass(const QString& name, const QString& className) {
  return {name, BinaryTypeEnumeration::SystemClass, RemotingTypeInfo(className)};
}
// The library is that of the member's own type, not of the class declaring it: AppModel belongs to
// modelLibraryId, but its _tempoList is declared with libraryLibraryId.
MemberDef userClass(const QString& name, const QString& typeName, int libraryId) {
  return {name, BinaryTypeEnumeration::Class, RemotingTypeInfo(ClassTypeInfo(typeName, libraryId))};
}
MemberDef byteArray(const QString& name) {
  return {name, BinaryTypeEnumeration::PrimitiveArray,
          RemotingTypeInfo(PrimitiveTypeEnumeration::Byte)};
}
// Auto-properties are stored under the name of their backing field. mela_keys.cpp derives its
// lookup names with the same helper, so writing and reading agree.
QString backing(const char* property) { return Helper::toBackingField(property); }

// A generic .NET type over one element type of the Model assembly.
QString generic(const char* type, const char* element) {
  // The 1 after the backtick is the .NET mark for one type parameter. The argument has brackets of
  // its own because its assembly name contains commas. All three texts are filled in by one arg()
  // call, so inserted text is not searched for placeholders.
  return QStringLiteral("%1`1[[%2, %3]]").arg(type, element, kModelAssembly);
}
// The name holds only the element's assembly; the assembly of the list itself is given by the
// library id passed along with this name.
QString serialList(const char* element) {
  return generic("Vocalune.Library.SerialOverlapableItemList", element);
}
// The standard .NET list, used with systemClass() and SystemClassTypeObject, neither of which is
// given a library id here.
QString listBuffer(const char* element) {
  return generic("System.Collections.Generic.List", element);
}

// Shared so that a class definition and the members referring to it spell the name alike. The
// array types passed to listBufferMembers() write these names out again, so a renamed element type
// has to be changed there as well. kITrack serves only as an element type; no definition below
// bears it as its own name.
const char kSongTempo[] = "Vocalune.Model.SingingGeneralConcept.SongTempo";
const char kSongBeat[] = "Vocalune.Model.SingingGeneralConcept.SongBeat";
const char kITrack[] = "Vocalune.Model.ITrack";
const char kNote[] = "Vocalune.Model.Note";
const char kLineParam[] = "Vocalune.Model.Line.LineParam";

// Fills the names, binary types and additional infos in one pass, so the same index means the same
// member in all three and memberCount matches their length. The order of the members is
// significant: the .NET binary format stores member values in this order, without repeating the
// names. No library id is set, which suits system classes as it is.
template <typename Definition>
QSharedPointer<Definition> define(int id, const QString& className,
                                  const QList<MemberDef>& members) {
  auto definition = QSharedPointer<Definition>::create();
  definition->classInfo.objectId = id;
  definition->classInfo.name = className;
  definition->classInfo.memberCount = members.size();
  for (const MemberDef& member : members) {
    definition->classInfo.memberNames.append(member.name);
    definition->memberTypeInfo.binaryTypes.append(member.binaryType);
    definition->memberTypeInfo.additionInfos.append(member.additionInfo);
  }
  return definition;
}

// Adds the one thing define() leaves out, the library that the class belongs to.
QSharedPointer<UserClassTypeObject> defineUser(int id, const QString& className, int libraryId,
                                               const QList<MemberDef>& members) {
  auto definition = define<UserClassTypeObject>(id, className, members);
  definition->libraryId = libraryId;
  return definition;
}

// The private fields of a .NET List: the backing array, the number of entries in use and a change
// counter. The array can be longer than _size. It is declared as a Class member of the model
// library, as its element type comes from there, although the list around it is a system class.
QList<MemberDef> listBufferMembers(const QString& arrayType, int modelLibraryId) {
  return {userClass("_items", arrayType, modelLibraryId),
          primitive("_size", PrimitiveTypeEnumeration::Int32),
          primitive("_version", PrimitiveTypeEnumeration::Int32)};
}

// Two members of the same type. In .NET serialization a private field inherited from a base class
// is stored with the name of that class and a plus sign in front, which keeps it apart from the
// _buf of the derived class.
QList<MemberDef> serialListMembers(const QString& bufferClass) {
  return {systemClass("_buf", bufferClass), systemClass("SerialItemList`1+_buf", bufferClass)};
}

// The fields both track classes have in common. Their place differs:
// createClassDef_InstrumentTrack() puts them first, createClassDef_SingingTrack() after most of
// its own.
QList<MemberDef> trackMembers() {
  return {primitive("_volume", PrimitiveTypeEnumeration::Double),
          primitive("_pan", PrimitiveTypeEnumeration::Double), string("_name"),
          primitive("_mute", PrimitiveTypeEnumeration::Boolean),
          primitive("_solo", PrimitiveTypeEnumeration::Boolean)};
}

// .NET serializes an enum as a class with the single field value__, so the two enums here share
// this list.
QList<MemberDef> enumMembers() { return {primitive("value__", PrimitiveTypeEnumeration::Int32)}; }

}  // namespace

// Picks the builder for a key; id becomes the object id of the definition. With no default case, a
// compiler can warn when a key is added without a branch.
QSharedPointer<ClassMemberObject> MelaWriter::createClassDef(ClassKey key, int id) {
  switch (key) {
    case ReverbPreset:
      return createClassDef_ReverbPreset(id);
    case NoteHeadTag:
      return createClassDef_NoteHeadTag(id);
    case AppModel:
      return createClassDef_AppModel(id);
    case SongTempoList:
      return createClassDef_SongTempoList(id);
    case SongBeatList:
      return createClassDef_SongBeatList(id);
    case TrackList:
      return createClassDef_TrackList(id);
    case SongTempoListBuf:
      return createClassDef_SongTempoListBuf(id);
    case SongBeatListBuf:
      return createClassDef_SongBeatListBuf(id);
    case SingingTrack:
      return createClassDef_SingingTrack(id);
    case InstrumentTrack:
      return createClassDef_InstrumentTrack(id);
    case SongTempo:
      return createClassDef_SongTempo(id);
    case SongBeat:
      return createClassDef_SongBeat(id);
    case NoteList:
      return createClassDef_NoteList(id);
    case LineParam:
      return createClassDef_LineParam(id);
    case BeatSize:
      return createClassDef_BeatSize(id);
    case NoteListBuf:
      return createClassDef_NoteListBuf(id);
    case Note:
      return createClassDef_Note(id);
    case NotePhoneInfo:
      return createClassDef_NotePhoneInfo(id);
    case VibratoStyle:
      return createClassDef_VibratoStyle(id);
    case VibratoPercentInfo:
      return createClassDef_VibratoPercentInfo(id);
    // Marks the number of keys and is no class itself, so it ends in a null pointer.
    case ClassCount:
      break;
  }
  return {};
}

// Tempos and beats sit in serial lists from the library, while tracks sit directly in a system
// list and need no library id. The spelling Numerial is part of the stored names and has to stay.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_AppModel(int id) const {
  return defineUser(id, "Vocalune.Model.AppModel", modelLibraryId,
                    {string(backing("ProjectFilePath")),
                     userClass("_tempoList", serialList(kSongTempo), libraryLibraryId),
                     userClass("_beatList", serialList(kSongBeat), libraryLibraryId),
                     systemClass("_trackList", listBuffer(kITrack)),
                     primitive("_quantize", PrimitiveTypeEnumeration::Int32),
                     primitive("_isTriplet", PrimitiveTypeEnumeration::Boolean),
                     primitive("_isNumerialKeyName", PrimitiveTypeEnumeration::Boolean),
                     primitive("_firstNumerialKeyNameAtIndex", PrimitiveTypeEnumeration::Int32),
                     string(backing("ActualProjectFilePath"))});
}

// The outer half of the tempo list. AppModel's _tempoList names this class, its _buf names the
// system list defined by createClassDef_SongTempoListBuf(), and that one's _items holds the array.
// Both ends of each step build the name through the same helper, so they match.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_SongTempoList(int id) const {
  return defineUser(id, serialList(kSongTempo), libraryLibraryId,
                    serialListMembers(listBuffer(kSongTempo)));
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_SongBeatList(int id) const {
  return defineUser(id, serialList(kSongBeat), libraryLibraryId,
                    serialListMembers(listBuffer(kSongBeat)));
}

// Passes the model library only for the _items array; the list definition itself carries none.
// There is no serial list around it, unlike tempos, beats and notes.
QSharedPointer<SystemClassTypeObject> MelaWriter::createClassDef_TrackList(int id) const {
  return define<SystemClassTypeObject>(
      id, listBuffer(kITrack), listBufferMembers("Vocalune.Model.ITrack[]", modelLibraryId));
}

// The inner half of the tempo list, reached through _buf. Its name must equal the one
// serialListMembers() is given in createClassDef_SongTempoList().
QSharedPointer<SystemClassTypeObject> MelaWriter::createClassDef_SongTempoListBuf(int id) const {
  return define<SystemClassTypeObject>(
      id, listBuffer(kSongTempo),
      listBufferMembers("Vocalune.Model.SingingGeneralConcept.SongTempo[]", modelLibraryId));
}

QSharedPointer<SystemClassTypeObject> MelaWriter::createClassDef_SongBeatListBuf(int id) const {
  return define<SystemClassTypeObject>(
      id, listBuffer(kSongBeat),
      listBufferMembers("Vocalune.Model.SingingGeneralConcept.SongBeat[]", modelLibraryId));
}

// An enum that belongs to the library, whereas NoteHeadTag, of the same shape, belongs to the
// model.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_ReverbPreset(int id) const {
  return defineUser(id, "Vocalune.Library.Audio.ReverbPreset", libraryLibraryId, enumMembers());
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_SingingTrack(int id) const {
  // The five edited curves are all of the class kLineParam, so one definition describes them all.
  QList<MemberDef> members = {
      userClass("_noteList", serialList(kNote), libraryLibraryId),
      primitive("_needRefreshBaseMetadataFlag", PrimitiveTypeEnumeration::Boolean),
      userClass("_editedPitchLine", kLineParam, modelLibraryId),
      userClass("_editedVolumeLine", kLineParam, modelLibraryId),
      userClass("_editedBreathLine", kLineParam, modelLibraryId),
      userClass("_editedGenderLine", kLineParam, modelLibraryId),
      userClass("_editedPowerLine", kLineParam, modelLibraryId),
      userClass("_reverbPreset", "Vocalune.Library.Audio.ReverbPreset", libraryLibraryId)};
  members += trackMembers();
  // Added after the shared track fields; define() keeps this position, so moving the line changes
  // the layout of the record.
  members.append(string(backing("AISingerId")));
  return defineUser(id, "Vocalune.Model.SingingTrack", modelLibraryId, members);
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_InstrumentTrack(int id) const {
  QList<MemberDef> members = trackMembers();
  members += {primitive(backing("SampleRate"), PrimitiveTypeEnumeration::Double),
              primitive(backing("SampleCount"), PrimitiveTypeEnumeration::Int32),
              primitive(backing("ChannelCount"), PrimitiveTypeEnumeration::Int32),
              primitive(backing("OffsetInPos"), PrimitiveTypeEnumeration::Int32),
              string(backing("InstrumentFilePath"))};
  return defineUser(id, "Vocalune.Model.InstrumentTrack", modelLibraryId, members);
}

// The spelling Overlaped is part of the stored name, and the table in mela_keys.cpp looks it up in
// the same form.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_SongTempo(int id) const {
  return defineUser(id, kSongTempo, modelLibraryId,
                    {primitive("_pos", PrimitiveTypeEnumeration::Int32),
                     primitive("_tempo", PrimitiveTypeEnumeration::Int32),
                     primitive(backing("Overlaped"), PrimitiveTypeEnumeration::Boolean)});
}

// _beatSize refers to a class by a name written out here, which has to match the one in
// createClassDef_BeatSize().
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_SongBeat(int id) const {
  return defineUser(
      id, kSongBeat, modelLibraryId,
      {primitive("_barIndex", PrimitiveTypeEnumeration::Int32),
       userClass("_beatSize", "Vocalune.Model.SingingGeneralConcept.BeatSize", modelLibraryId),
       primitive(backing("Overlaped"), PrimitiveTypeEnumeration::Boolean)});
}

// Built like the tempo list: notes sit behind a serial list whose _buf leads to the list from
// createClassDef_NoteListBuf().
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_NoteList(int id) const {
  return defineUser(id, serialList(kNote), libraryLibraryId, serialListMembers(listBuffer(kNote)));
}

// A curve is stored as one opaque byte array instead of a list of points; lineParamBytes()
// produces that form.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_LineParam(int id) const {
  return defineUser(id, kLineParam, modelLibraryId, {byteArray("LineParam")});
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_BeatSize(int id) const {
  return defineUser(id, "Vocalune.Model.SingingGeneralConcept.BeatSize", modelLibraryId,
                    {primitive("_x", PrimitiveTypeEnumeration::Int32),
                     primitive("_y", PrimitiveTypeEnumeration::Int32)});
}

QSharedPointer<SystemClassTypeObject> MelaWriter::createClassDef_NoteListBuf(int id) const {
  return define<SystemClassTypeObject>(id, listBuffer(kNote),
                                       listBufferMembers("Vocalune.Model.Note[]", modelLibraryId));
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_NoteHeadTag(int id) const {
  return defineUser(id, "Vocalune.Model.NoteHeadTag", modelLibraryId, enumMembers());
}

// VibratoPercent and VibratoPercentInfo are separate members, an integer and a class instance. The
// class names written out here have to match those in the definitions of NoteHeadTag,
// NotePhoneInfo, VibratoStyle and VibratoPercentInfo.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_Note(int id) {
  return defineUser(
      id, kNote, modelLibraryId,
      {primitive("_startPos", PrimitiveTypeEnumeration::Int32),
       primitive("_widthPos", PrimitiveTypeEnumeration::Int32),
       primitive("_keyIndex", PrimitiveTypeEnumeration::Int32), string("_lyric"),
       string("_pronouncing"), userClass("_headTag", "Vocalune.Model.NoteHeadTag", modelLibraryId),
       primitive(backing("Overlaped"), PrimitiveTypeEnumeration::Boolean),
       userClass(backing("NotePhoneInfo"), "Vocalune.Model.NotePhoneInfo", modelLibraryId),
       primitive(backing("VibratoPercent"), PrimitiveTypeEnumeration::Int32),
       userClass(backing("Vibrato"), "Vocalune.Model.VibratoStyle", modelLibraryId),
       userClass(backing("VibratoPercentInfo"), "Vocalune.Model.VibratoPercentInfo",
                 modelLibraryId)});
}

// Single is what kPrimitiveTypeOf yields for a float field; with Double here, the two would no
// longer agree.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_NotePhoneInfo(int id) const {
  return defineUser(
      id, "Vocalune.Model.NotePhoneInfo", modelLibraryId,
      {primitive(backing("HeadPhoneTimeInSec"), PrimitiveTypeEnumeration::Single),
       primitive(backing("MidPartOverTailPartRatio"), PrimitiveTypeEnumeration::Single)});
}

// Both curves use the same class as the edited lines of a singing track.
QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_VibratoStyle(int id) const {
  return defineUser(id, "Vocalune.Model.VibratoStyle", modelLibraryId,
                    {userClass("_ampLine", kLineParam, modelLibraryId),
                     userClass("_freqLine", kLineParam, modelLibraryId),
                     primitive(backing("IsAntiPhase"), PrimitiveTypeEnumeration::Boolean)});
}

QSharedPointer<UserClassTypeObject> MelaWriter::createClassDef_VibratoPercentInfo(int id) const {
  return defineUser(id, "Vocalune.Model.VibratoPercentInfo", modelLibraryId,
                    {primitive("_startPercent", PrimitiveTypeEnumeration::Single),
                     primitive("_endPercent", PrimitiveTypeEnumeration::Single)});
}

// Writes the number of points, then position and value of each, and fills the rest with zeros. The
// leading count tells a reader where the points end and the padding begins. An empty curve still
// takes 256 bytes, with a count of 0.
QByteArray MelaWriter::lineParamBytes(const CvLineParam& curve) {
  QByteArray bytes;
  {
    // The inner block ends the stream before bytes is extended directly further down.
    QDataStream stream(&bytes, QIODeviceBase::WriteOnly);
    // QDataStream writes big-endian unless told otherwise.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << static_cast<qint32>(curve.size());
    // The casts fix each number at four bytes, so a point takes eight; the padding below is
    // computed from that.
    for (const CvLineParamPoint& point : curve) stream << qint32(point.pos) << qint32(point.value);
  }
  // Padded to 256 bytes, or to four times the next power of two of the four-byte words.
  const qint64 words = 1 + 2 * static_cast<qint64>(curve.size());
  qint64 padded = 256;
  // The word count is odd, so it steps from 63 to 65: 31 points take 252 bytes and fit in 256,
  // while 32 points take 260, where power reaches 128 and the result is 512 bytes.
  if (words >= 64) {
    qint64 power = 1;
    while (power < words) power <<= 1;
    padded = 4 * power;
  }
  // The padded size is never below the bytes written, so this count cannot be negative. Two points
  // take 20 bytes and get 236 zeros.
  bytes.append(padded - bytes.size(), '\0');
  return bytes;
}

}  // namespace Brisk
