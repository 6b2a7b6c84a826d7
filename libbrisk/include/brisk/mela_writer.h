// Turns a legacy model into the object graph of a legacy project stream, ready for the NRBF
// writer: header, the two assembly libraries, class definitions and every object by id.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QSharedPointer>
#include <QString>
#include <array>

#include "brisk/brisk_export.h"
#include "brisk/cv_app_model.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

// Object ids come out breadth-first from the root (1), after the libraries (2 and 3); each
// class is defined by its first object, later objects refer to that definition.
class BRISK_EXPORT MelaWriter {
 public:
  // One slot per legacy class: 0 until its first object is built, then that object's id.
  enum ClassKey {
    ReverbPreset,
    NoteHeadTag,
    AppModel,
    SongTempoList,
    SongBeatList,
    TrackList,
    SongTempoListBuf,
    SongBeatListBuf,
    SingingTrack,
    InstrumentTrack,
    SongTempo,
    SongBeat,
    NoteList,
    LineParam,
    BeatSize,
    NoteListBuf,
    Note,
    NotePhoneInfo,
    VibratoStyle,
    VibratoPercentInfo,
    ClassCount
  };

  // How the graph is laid out; both read back to the same model.
  enum class Shape {
    // Every text is a string of its own and every list's backing array is exactly as long as
    // the list: the smallest stream.
    kExact,
    // As .NET's binary formatter writes a live object graph: a text met again refers to the
    // string of its first use, and a list's backing array has the list's capacity (none for an
    // empty list, else 4 doubled until the elements fit), its unused tail left null.
    kFrameworkShaped,
  };

  explicit MelaWriter(const CvAppModel& model, Shape shape = Shape::kExact);
  ~MelaWriter();

  // Builds the whole graph into registry; called once per writer. Never fails.
  bool save();

  QSharedPointer<StringObject> createString(const QString& text, int id);
  static QSharedPointer<PrimitiveObject> createPrimitive(const PrimitiveValue& value);
  static QSharedPointer<DeferredReferenceObject> createReference(int id);
  QSharedPointer<PrimitiveListObject> createPrimitiveList(const PrimitiveValueArray& array, int id);

  // The class definitions of the legacy schema, each for the object id of its first object.
  QSharedPointer<UserClassTypeObject> createClassDef_AppModel(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_SongTempoList(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_SongBeatList(int id) const;
  QSharedPointer<SystemClassTypeObject> createClassDef_TrackList(int id) const;
  QSharedPointer<SystemClassTypeObject> createClassDef_SongTempoListBuf(int id) const;
  QSharedPointer<SystemClassTypeObject> createClassDef_SongBeatListBuf(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_ReverbPreset(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_SingingTrack(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_InstrumentTrack(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_SongTempo(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_SongBeat(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_NoteList(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_LineParam(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_BeatSize(int id) const;
  QSharedPointer<SystemClassTypeObject> createClassDef_NoteListBuf(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_NoteHeadTag(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_Note(int id);
  QSharedPointer<UserClassTypeObject> createClassDef_NotePhoneInfo(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_VibratoStyle(int id) const;
  QSharedPointer<UserClassTypeObject> createClassDef_VibratoPercentInfo(int id) const;

  // The bytes of a curve's "LineParam" array: the point count and the points as Int32,
  // little-endian, zero-padded to 256 bytes or to the next power of two above that.
  static QByteArray lineParamBytes(const CvLineParam& curve);

  NrbfRegistry registry;
  std::array<int, ClassCount> classIds{};
  CvAppModel model;
  int rootId = 0;
  int modelLibraryId = 0;
  int libraryLibraryId = 0;

 private:
  using Members = NrbfRegistry::Members;
  using Curve = QSharedPointer<CvLineParam>;

  QSharedPointer<ClassMemberObject> createClassDef(ClassKey key, int id);
  // Files the object under id, defining its class when it is the first of its class; returns
  // the object that a member holding it carries (the class object for the first one).
  QSharedPointer<AbstractObject> registerObject(ClassKey key, int id, const Members& members);

  QSharedPointer<AbstractObject> newString(const QString& text);
  QSharedPointer<AbstractObject> reserve();
  QSharedPointer<AbstractObject> reserveIfSet(bool set);
  QSharedPointer<AbstractObject> newEnum(ClassKey key, int value);
  int takeReserved();

  void buildRoot();
  void buildSerialList(ClassKey key);
  void buildBuffer(ClassKey key, int size, int version);
  void buildArray(const QString& elementClass, int size);
  void buildSingingTrack(const CvSingingTrack& track);
  void buildInstrumentTrack(const CvInstrumentTrack& track);
  void buildTempo(const CvSongTempo& tempo);
  void buildBeat(const CvSongBeat& beat);
  void buildBeatSize(const CvSongBeat& beat);
  void buildLineParam();
  void buildPayload(const CvLineParam& curve);
  void buildNote(const CvNote& note);
  void buildNoteParts(const CvNote& note);

  // The length of the backing array of a list of |size| elements.
  int arrayLength(int size) const;

  Shape shape_;
  // State of one save().
  int counter_ = 0;
  // With shared strings: the id of the string of each text written so far.
  QHash<QString, int> stringIds_;
  QQueue<int> reserved_;
  QList<QSharedPointer<CvSingingTrack>> pendingSingingTracks_;
  QList<CvSongBeat> pendingBeatSizes_;
  QList<Curve> pendingVibratoLines_;
};

}  // namespace Brisk
