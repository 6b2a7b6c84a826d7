/*
 * Checks the object graph that MelaWriter builds from a model, looking at the registry directly
 * instead of reading it back. save() runs the writer, and the small helpers then follow ids from
 * member to member. The id tests pin exact numbers, so a change in the order in which the writer
 * discovers objects shows up there first. Other tests cover curve payloads, the sharing of class
 * definitions and the kFrameworkShaped variant, which treats equal texts and list capacity
 * differently from the default.
 */
#include "brisk/mela_writer.h"

#include <gtest/gtest.h>

#include <QSet>

#include "brisk/objects.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;

namespace {

// An instance that defines its class is kept in classes and later ones in objects, so both maps
// are needed for the full set. QSet has no fixed order, hence the sort before comparing with a
// literal list.
QList<int> allIds(const NrbfRegistry& registry) {
  QSet<int> ids;
  for (int id : registry.objects.keys()) ids.insert(id);
  for (int id : registry.classes.keys()) ids.insert(id);
  QList<int> sorted = ids.values();
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// Gives null if the id is unknown or stands for something that is not a class instance, such as a
// string or an array. Callers that go straight on to the members rely on the id being right.
QSharedPointer<MappingObject> instance(const NrbfRegistry& registry, int id) {
  const QSharedPointer<AbstractObject> object = registry.findReference(id);
  if (object.isNull() || object->type != AbstractObject::Mapping) return {};
  return object.staticCast<MappingObject>();
}

// The id a value refers to, 0 for null, -1 for anything else.
int refId(const QSharedPointer<AbstractObject>& value) {
  if (value.isNull()) return 0;
  if (value->type != AbstractObject::DeferredReference) return -1;
  return value.staticCast<DeferredReferenceObject>()->idRef;
}

// A member that is absent also gives 0, because value() returns a null pointer for an unknown key.
// Tests that must tell absent from null check contains() first.
int refersTo(const QSharedPointer<MappingObject>& object, const QString& member) {
  return refId(object->members.value(member));
}

// The cast is unchecked: the member must exist and hold a primitive, otherwise the dereference is
// undefined behaviour.
int intMember(const QSharedPointer<MappingObject>& object, const QString& member) {
  return object->members.value(member).staticCast<PrimitiveObject>()->value.toInt32();
}

// Looks in objects only, since arrays define no class, and casts without a check, so the id must
// belong to an object array.
QSharedPointer<ObjectListObject> array(const NrbfRegistry& registry, int id) {
  return registry.objects.value(id).staticCast<ObjectListObject>();
}

// A failed save is recorded as a test failure, but the registry is still returned and the calling
// test carries on.
NrbfRegistry save(const CvAppModel& model) {
  MelaWriter writer(model);
  EXPECT_TRUE(writer.save());
  return writer.registry;
}

}  // namespace

// Ids 2 and 3 go to the libraries, which is why they are missing from the list of objects. The
// path string takes 4, the three list members 5 to 7, the two inner buffers 8 and 9, and the item
// arrays 10 to 12. Tempo and beat lists reach their buffer through a wrapper, while _trackList
// refers to its buffer directly.
TEST(MelaWriterTest, EmptyModelTakesTheIdsOfTheBareGraph) {
  const NrbfRegistry registry = save(CvAppModel());
  EXPECT_EQ(allIds(registry), (QList<int>{1, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_FALSE(registry.header.isNull());
  EXPECT_EQ(registry.header->rootId, 1);
  EXPECT_EQ(registry.header->headerId, -1);
  EXPECT_EQ(registry.header->majorVersion, 1);
  EXPECT_EQ(registry.header->minorVersion, 0);
  EXPECT_EQ(registry.libraries.keys(), (QList<int>{2, 3}));

  const auto root = instance(registry, 1);
  ASSERT_FALSE(root.isNull());
  // value() gives null for a missing key too, so contains() is what proves that the member was
  // written as null.
  EXPECT_TRUE(root->members.contains("<ActualProjectFilePath>k__BackingField"));
  EXPECT_TRUE(root->members.value("<ActualProjectFilePath>k__BackingField").isNull());
  EXPECT_EQ(root->members.value("<ProjectFilePath>k__BackingField")->objectId, 4);
  EXPECT_EQ(refersTo(root, "_tempoList"), 5);
  EXPECT_EQ(refersTo(root, "_beatList"), 6);
  EXPECT_EQ(refersTo(root, "_trackList"), 7);
  for (auto [wrapper, buffer] : {std::pair{5, 8}, std::pair{6, 9}}) {
    EXPECT_EQ(refersTo(instance(registry, wrapper), "_buf"), buffer);
    // The wrapper holds its buffer under two member names, and both have to refer to the same id.
    EXPECT_EQ(refersTo(instance(registry, wrapper), "SerialItemList`1+_buf"), buffer);
  }
  // Arrays are numbered in the order of their buffers, so buffer 7 has items 10, buffer 8 has 11
  // and buffer 9 has 12.
  for (auto [buffer, items, version] : {std::tuple{7, 10, 4}, {8, 11, 2}, {9, 12, 2}}) {
    EXPECT_EQ(refersTo(instance(registry, buffer), "_items"), items);
    EXPECT_EQ(intMember(instance(registry, buffer), "_size"), 0);
    EXPECT_EQ(intMember(instance(registry, buffer), "_version"), version);
    EXPECT_TRUE(array(registry, items)->values.isEmpty());
    EXPECT_EQ(array(registry, items)->binaryArray.lengths, QList<int>{0});
  }
}

// Ids are handed out level by level: the elements 13 to 15 come first, then what they hold, and
// only then the buffer 21 and array 22 of the note list. The enum takes its number from the same
// sequence but negated, so -17 fills the gap between 16 and 18.
TEST(MelaWriterTest, OneTrackTempoAndBeatTakeTheIdsInDiscoveryOrder) {
  const NrbfRegistry registry = save(brisk_test::oneTrackModel());
  EXPECT_EQ(allIds(registry),
            (QList<int>{-17, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22}));
  for (auto [items, element] : {std::pair{10, 13}, {11, 14}, {12, 15}}) {
    ASSERT_EQ(array(registry, items)->values.size(), 1);
    EXPECT_EQ(refId(array(registry, items)->values.first()), element);
  }

  const auto track = instance(registry, 13);
  EXPECT_EQ(refersTo(track, "_noteList"), 16);
  EXPECT_EQ(registry.classes.value(-17)->classInfo.name, "Vocalune.Library.Audio.ReverbPreset");
  // The enum is held in place, not by reference, so the member is the very object registered as
  // the class definition.
  EXPECT_EQ(track->members.value("_reverbPreset"), registry.classes.value(-17));
  EXPECT_EQ(track->members.value("_name")->objectId, 18);
  EXPECT_EQ(track->members.value("<AISingerId>k__BackingField")->objectId, 19);
  EXPECT_EQ(refersTo(instance(registry, 15), "_beatSize"), 20);
  EXPECT_EQ(intMember(instance(registry, 20), "_x"), 4);
  EXPECT_EQ(refersTo(instance(registry, 16), "_buf"), 21);
  EXPECT_EQ(refersTo(instance(registry, 21), "_items"), 22);
  EXPECT_EQ(intMember(instance(registry, 21), "_size"), 0);
  EXPECT_EQ(intMember(instance(registry, 21), "_version"), 1054);
  EXPECT_TRUE(array(registry, 22)->values.isEmpty());
}

// A payload uses 4 bytes for the count and 8 per point, and grows to the next power of two with a
// minimum of 256. So 31 points use 252 bytes and fit in 256, 32 points need 260 and get 512, and
// 100 points need 804 and get 1024.
TEST(MelaWriterTest, CurvePayloadsPadToPowersOfTwo) {
  struct Case {
    int points;
    int bytes;
  };
  for (const Case& c : {Case{0, 256}, {31, 256}, {32, 512}, {64, 1024}, {100, 1024}}) {
    CvLineParam curve;
    for (int i = 0; i < c.points; ++i) curve.push_back({i * 10, -i});
    const QByteArray bytes = MelaWriter::lineParamBytes(curve);
    ASSERT_EQ(bytes.size(), c.bytes) << c.points << " points";
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    qint32 count = -1;
    stream >> count;
    EXPECT_EQ(count, c.points);
    for (int i = 0; i < c.points; ++i) {
      qint32 pos = 0;
      qint32 value = 0;
      stream >> pos >> value;
      EXPECT_EQ(pos, i * 10);
      EXPECT_EQ(value, -i);
    }
    // What lies beyond the last point must be zero bytes.
    const int used = 4 + 8 * c.points;
    EXPECT_EQ(bytes.mid(used), QByteArray(c.bytes - used, '\0')) << c.points << " points";
  }
}

// An empty curve is not the same as a null one: the power line has no points but still gets its
// own object and payload, while the three unset curves stay null members. The ids also show that
// pitch is numbered before power, for the curve objects and for their payloads.
TEST(MelaWriterTest, OnlySetCurvesGetLineParamsAndPayloadsPitchFirst) {
  CvAppModel model = brisk_test::oneTrackModel();
  auto track = model.trackList.first().staticCast<CvSingingTrack>();
  track->editedPitchLine = brisk_test::curve({{1, 2}});
  track->editedPowerLine = brisk_test::curve({});
  const NrbfRegistry registry = save(model);

  const auto written = instance(registry, 13);
  const int pitch = refersTo(written, "_editedPitchLine");
  const int power = refersTo(written, "_editedPowerLine");
  EXPECT_GT(pitch, 0);
  EXPECT_GT(power, pitch);
  for (const char* member : {"_editedVolumeLine", "_editedBreathLine", "_editedGenderLine"}) {
    EXPECT_TRUE(written->members.contains(member));
    EXPECT_EQ(refersTo(written, member), 0) << member;
  }
  const int pitchPayload = refersTo(instance(registry, pitch), "LineParam");
  const int powerPayload = refersTo(instance(registry, power), "LineParam");
  EXPECT_LT(pitchPayload, powerPayload);
  const auto payload = registry.objects.value(powerPayload).staticCast<PrimitiveListObject>();
  EXPECT_FALSE(payload->isBinaryArray);
  EXPECT_EQ(payload->values.type(), PrimitiveTypeEnumeration::Byte);
  // The count of an empty curve is 0, so count and padding together are 256 zero bytes.
  EXPECT_EQ(payload->values.toByteArray(), QByteArray(256, '\0'));
}

TEST(MelaWriterTest, LaterObjectsOfAClassReferToItsFirstDefinition) {
  CvAppModel model = brisk_test::richModel();
  // The value 40 lies outside the -1 to 18 that the reader accepts, and the writer still has to
  // pass it on unchanged.
  model.trackList.first().staticCast<CvSingingTrack>()->reverbPreset = 40;
  const NrbfRegistry registry = save(model);

  for (const auto& object : registry.objects) {
    if (object->type != AbstractObject::Mapping) continue;
    const auto mapping = object.staticCast<MappingObject>();
    EXPECT_TRUE(registry.classes.contains(mapping->classId)) << mapping->objectId;
  }
  // A defining instance names itself as its class, so its classId equals the id of its own
  // definition.
  for (const auto& definition : registry.classes) {
    EXPECT_EQ(definition->mapping->classId, definition->classInfo.objectId);
    EXPECT_EQ(definition->classInfo.memberCount, definition->classInfo.memberNames.size());
  }
  // Two singing tracks: the first defines the enum class, the second refers to it.
  const auto first = instance(registry, 13);
  const auto reverb = first->members.value("_reverbPreset");
  ASSERT_EQ(reverb->type, AbstractObject::ClassMember);
  const int reverbClass = reverb.staticCast<ClassMemberObject>()->classInfo.objectId;
  EXPECT_LT(reverbClass, 0);
  EXPECT_EQ(reverb.staticCast<ClassMemberObject>()
                ->mapping->members.value("value__")
                .staticCast<PrimitiveObject>()
                ->value.toInt32(),
            40);
  // The second singing track is the third element of the list and so has id 15, with the
  // instrument track at 14 in between.
  const auto third = instance(registry, 15);
  const auto secondReverb = third->members.value("_reverbPreset");
  // The second enum value is a plain instance that points back to the first definition. It has a
  // negative id of its own and must also be registered in objects under that id.
  ASSERT_EQ(secondReverb->type, AbstractObject::Mapping);
  EXPECT_EQ(secondReverb.staticCast<MappingObject>()->classId, reverbClass);
  EXPECT_LT(secondReverb->objectId, 0);
  EXPECT_EQ(registry.objects.value(secondReverb->objectId), secondReverb);

  const auto bufferOf = [&](const QSharedPointer<MappingObject>& track) {
    return refersTo(instance(registry, refersTo(track, "_noteList")), "_buf");
  };
  // The same rule for an ordinary class: the first note buffer carries the definition and sits in
  // classes, the second sits in objects and names the first as its class.
  const int firstBuffer = bufferOf(first);
  const int secondBuffer = bufferOf(third);
  EXPECT_TRUE(registry.classes.contains(firstBuffer));
  ASSERT_TRUE(registry.objects.contains(secondBuffer));
  EXPECT_EQ(registry.objects.value(secondBuffer).staticCast<MappingObject>()->classId, firstBuffer);
}

// Both notes of the lead track in richModel() have this lyric, and in the default shape each one
// gets a separate string object.
TEST(MelaWriterTest, EqualLyricsGetStringsOfTheirOwn) {
  const NrbfRegistry registry = save(brisk_test::richModel());
  QList<int> ids;
  for (const auto& object : registry.objects) {
    if (object->type == AbstractObject::String &&
        object.staticCast<StringObject>()->value == QStringLiteral("啦")) {
      ids.append(object->objectId);
    }
  }
  EXPECT_EQ(ids.size(), 2);
}

TEST(MelaWriterTest, FrameworkShapeSharesEqualTextsAndGivesListsTheirCapacity) {
  MelaWriter writer(brisk_test::richModel(), MelaWriter::Shape::kFrameworkShaped);
  ASSERT_TRUE(writer.save());
  const NrbfRegistry& registry = writer.registry;
  int lyricStrings = 0;
  for (const auto& object : registry.objects) {
    // The comparison yields a bool, so each matching string adds 1 to the count.
    lyricStrings += object->type == AbstractObject::String &&
                    object.staticCast<StringObject>()->value == QStringLiteral("啦");
  }
  EXPECT_EQ(lyricStrings, 1);

  // Three tracks in an array of four, the last element null.
  const auto root = instance(registry, writer.rootId);
  // The list may come back as a class definition wrapping its instance or as a bare instance,
  // depending on whether it is the first of its class, so both forms are unwrapped below.
  auto trackList = registry.resolveReference(root->members.value("_trackList"));
  ASSERT_FALSE(trackList.isNull());
  const QSharedPointer<MappingObject> list =
      trackList->type == AbstractObject::ClassMember
          ? trackList.staticCast<ClassMemberObject>()->mapping
          : trackList.staticCast<MappingObject>();
  EXPECT_EQ(intMember(list, "_size"), 3);
  const QSharedPointer<ObjectListObject> tracks = array(registry, refersTo(list, "_items"));
  ASSERT_EQ(tracks->values.size(), 4);
  EXPECT_EQ(tracks->binaryArray.lengths, QList<int>{4});
  EXPECT_TRUE(tracks->values[3].isNull());
}
