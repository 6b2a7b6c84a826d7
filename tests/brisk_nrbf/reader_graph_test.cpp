/*
 * Checks the object graph that NrbfReader builds: which object lands in which member or array
 * slot, how references are resolved, and when the graph is freed. Golden files and hand-built
 * streams go through readStream, and the tests then walk the registry with its find functions or
 * by object id. Status is asserted before the graph is touched, because the casts used here are
 * unchecked and a failed read may lack the objects. The last test covers the contract of the
 * lookups themselves.
 */
#include <gtest/gtest.h>

#include "brisk/nrbf_reader.h"
#include "nrbf_test_support.h"
#include "stream_builder.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

// Needs a registry with a header. The cast is static, so the root must really be a MappingObject;
// an unknown root id gives a null pointer if the lookup does.
QSharedPointer<MappingObject> root(const NrbfRegistry& registry) {
  return qSharedPointerCast<MappingObject>(registry.findReference(registry.header->rootId));
}

TEST(ReaderGraph, GoldenSongGivesItsValuesThroughTheLookups) {
  const ReadResult result = readStream(golden("song.bin"));
  ASSERT_EQ(result.status, NrbfReader::End);
  const NrbfRegistry& registry = result.registry;
  const auto song = root(registry);
  ASSERT_FALSE(song.isNull());
  EXPECT_EQ(song->className, QStringLiteral("Demo.Song"));
  // The instance carries the library's name, resolved from id 2, and not the id.
  EXPECT_EQ(song->assemblyName, registry.libraries.value(2));

  QString title;
  EXPECT_TRUE(registry.findString(song->members, "<Title>k__BackingField", title));
  EXPECT_EQ(title, QString::fromUtf8("Demo song é"));
  PrimitiveValue tempo, gain, muted;
  EXPECT_TRUE(registry.findPrimitive(song->members, "_tempo", tempo));
  EXPECT_TRUE(registry.findPrimitive(song->members, "_gain", gain));
  EXPECT_TRUE(registry.findPrimitive(song->members, "_muted", muted));
  EXPECT_EQ(tempo.toInt32(), 120);
  EXPECT_EQ(gain.toDouble(), 0.5);
  EXPECT_TRUE(muted.toBool());

  PrimitiveValueArray pitch;
  EXPECT_TRUE(registry.findPrimitiveList(song->members, "_pitch", pitch));
  EXPECT_EQ(pitch.toSingleList(), (QList<float>{0.5f, 1.0f, -2.25f}));

  QSharedPointer<MappingObject> kind;
  EXPECT_TRUE(registry.findObject(song->members, "_kind", kind));
  ASSERT_FALSE(kind.isNull());
  // The enumeration stands inline in its member and has a negative id, but findObject returns it
  // like any other object.
  EXPECT_EQ(kind->objectId, -5);
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(kind->members.value("value__"))->value.toInt32(),
            2);

  QList<QSharedPointer<AbstractObject>> tracks;
  EXPECT_TRUE(registry.findObjectList(song->members, "_tracks", tracks));
  ASSERT_EQ(tracks.size(), 3);
  // The null is a null pointer in the list, so the loop below visits only 0 and 2.
  EXPECT_TRUE(tracks[1].isNull());
  QStringList names;
  for (int index : {0, 2}) {
    // An element may be a stored reference, and the static cast would not notice. It is therefore
    // resolved first.
    const auto track = qSharedPointerCast<MappingObject>(registry.resolveReference(tracks[index]));
    ASSERT_FALSE(track.isNull());
    QString name;
    EXPECT_TRUE(registry.findString(track->members, "_name", name));
    names.append(name);
    // Both tracks report class id 6: the class is defined once and shared by its instances.
    EXPECT_EQ(track->classId, 6);
  }
  EXPECT_EQ(names, (QStringList{"Lead", "Harmony"}));
}

TEST(ReaderGraph, ForwardReferenceResolvesOnceTheTargetIsRead) {
  // Object 3 follows the instance that refers to it, and no object 4 ever comes. Both references
  // are kept and looked up only when a test asks for them.
  const QByteArray data =
      header() + library(2, "L") +
      userClass(1, "Demo.A", {stringMember("later"), stringMember("never")}, 2) + reference(3) +
      reference(4) + objectString(3, "arrived") + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto instance = root(result.registry);
  // The starting text shows that the lookup really overwrites its output when the target does not
  // exist.
  QString later, never = QStringLiteral("stale");
  EXPECT_TRUE(result.registry.findString(instance->members, "later", later));
  EXPECT_EQ(later, QStringLiteral("arrived"));
  // A dangling reference counts as null and not as an error: the lookup succeeds and yields a null
  // string.
  EXPECT_TRUE(result.registry.findString(instance->members, "never", never));
  EXPECT_TRUE(never.isNull());
}

TEST(ReaderGraph, NullRunInAMemberTakesOneMember) {
  // The run names five nulls but stands in the position of "a" alone. If it used up the later
  // members too, "b" would not receive its string.
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.A", {stringMember("a"), stringMember("b")}, 2) +
                          nulls(5) + objectString(2, "b") + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  QString b;
  EXPECT_TRUE(result.registry.findString(root(result.registry)->members, "b", b));
  EXPECT_EQ(b, QStringLiteral("b"));
}

TEST(ReaderGraph, StringArrayPlacesStringsAroundANullRun) {
  const ReadResult result = readStream(golden("strings.bin"));
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto list = qSharedPointerCast<StringListObject>(result.registry.objects.value(1));
  ASSERT_FALSE(list.isNull());
  ASSERT_EQ(list->values.size(), 4);
  EXPECT_EQ(list->values[0], QStringLiteral("alpha"));
  // isNull and not isEmpty: a null element stays distinct from an empty string.
  EXPECT_TRUE(list->values[1].isNull());
  EXPECT_TRUE(list->values[2].isNull());
  EXPECT_EQ(list->values[3], QStringLiteral("omega"));
}

TEST(ReaderGraph, EveryStringArrayElementRecordTakesOneSlot) {
  // A reference to an earlier string gives its text; one to a later string leaves its slot
  // null instead of shifting the elements behind it.
  const QByteArray data = header() + arraySingle(17, 1, 4) + objectString(2, "a") + reference(2) +
                          reference(9) + objectString(3, "d") + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto list = qSharedPointerCast<StringListObject>(result.registry.objects.value(1));
  EXPECT_EQ(list->values, (QList<QString>{"a", "a", QString(), "d"}));
  // Needed besides the comparison above, since QString treats a null and an empty string as equal.
  EXPECT_TRUE(list->values[2].isNull());
}

TEST(ReaderGraph, LibraryAmongArrayElementsTakesNoSlot) {
  // The library record comes between the two elements. It is filed in the registry, and the reader
  // goes on to the next record for slot 1.
  const QByteArray data = header() + arraySingle(16, 1, 2) + objectString(2, "x") +
                          library(5, "L") + objectString(3, "y") + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto list = qSharedPointerCast<ObjectListObject>(result.registry.objects.value(1));
  ASSERT_EQ(list->values.size(), 2);
  EXPECT_EQ(list->values[1]->objectId, 3);
  EXPECT_EQ(result.registry.libraries.value(5), QStringLiteral("L"));
}

TEST(ReaderGraph, LibraryInMemberPositionPrecedesTheInlineClass) {
  const ReadResult result = readStream(golden("library_in_member.bin"));
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto outer = root(result.registry);
  QSharedPointer<MappingObject> inner;
  ASSERT_TRUE(result.registry.findObject(outer->members, "_inner", inner));
  ASSERT_FALSE(inner.isNull());
  EXPECT_EQ(inner->assemblyName, QStringLiteral("Demo.Inner.Lib"));
  // The value of "_after" shows that the reader returned to the right place in the outer instance
  // once the library and the inline class were consumed.
  PrimitiveValue x, after;
  EXPECT_TRUE(result.registry.findPrimitive(inner->members, "_x", x));
  EXPECT_TRUE(result.registry.findPrimitive(outer->members, "_after", after));
  EXPECT_EQ(x.toInt32(), 9);
  EXPECT_EQ(after.toInt32(), 11);
}

TEST(ReaderGraph, SystemClassBinaryArrayHoldsObjects) {
  const ReadResult result = readStream(golden("system_class_array.bin"));
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto list = result.registry.objects.value(1);
  // The type is asserted before the static cast, which would accept an object of another kind.
  ASSERT_EQ(list->type, AbstractObject::ObjectList);
  const auto values = qSharedPointerCast<ObjectListObject>(list)->values;
  ASSERT_EQ(values.size(), 2);
  ASSERT_EQ(values[0]->type, AbstractObject::Mapping);
  EXPECT_EQ(qSharedPointerCast<MappingObject>(values[0])->className, "System.Demo.Value");
  EXPECT_TRUE(values[1].isNull());
}

TEST(ReaderGraph, ReferenceToAnEarlierObjectKeepsItsArraySlot) {
  const ReadResult result = readStream(golden("null_runs.bin"));
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto values =
      qSharedPointerCast<ObjectListObject>(result.registry.objects.value(1))->values;
  ASSERT_EQ(values.size(), 559);
  // The element is a boxed value, so the number sits in a PrimitiveObject inside the object list.
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(values[0])->value.toInt32(), 7);
  EXPECT_TRUE(values[300].isNull());
  EXPECT_EQ(values[301]->type, AbstractObject::String);
  EXPECT_TRUE(values[302].isNull());
  // Compares pointers: the slot behind the reference holds the very object of slot 301 and not a
  // reference to it. The nulls at 302 and 558 show that the runs around it were counted exactly.
  EXPECT_EQ(values[303], values[301]);
  EXPECT_TRUE(values[558].isNull());
}

TEST(ReaderGraph, UntypedGuidAndEnumerationInstances) {
  QList<QString> guidNames;
  for (char c = 'a'; c <= 'k'; ++c) guidNames.append(QStringLiteral("m_%1").arg(QChar(c)));
  // The sixteen bytes of a Guid: one 32-bit number, two 16-bit ones and eight single bytes, shared
  // out over the eleven members a to k. No types stand in the stream, so the reader must know this
  // layout.
  QByteArray guidBody = i32(-2) + i16(3) + i16(-4);
  for (int value = 1; value <= 8; ++value) guidBody += bytes({value});
  // Class 3 is defined with its first instance, whose value is 4. Instance 4 then names class 3
  // and brings just its own value, 6.
  const QByteArray data = header() + library(2, "L") + bytes({2}) +
                          classInfo(1, "System.Guid", guidNames) + guidBody + bytes({3}) +
                          classInfo(3, "Demo.Mode", {"value__"}) + i32(2) + i32(4) +
                          classWithId(4, 3) + i32(6) + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End) << result.messages.join('\n').toStdString();
  const auto guid = root(result.registry);
  // The stream names the member "m_a", but the reader files it as "_a", so lookups must use that
  // form.
  EXPECT_EQ(guid->members.keys().first(), QStringLiteral("_a"));
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(guid->members.value("_a"))->value.toInt32(), -2);
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(guid->members.value("_c"))->value.toInt16(), -4);
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(guid->members.value("_k"))->value.toSByte(), 8);
  const auto mode = qSharedPointerCast<MappingObject>(result.registry.objects.value(4));
  EXPECT_EQ(qSharedPointerCast<PrimitiveObject>(mode->members.value("value__"))->value.toInt32(),
            6);
  // Records how the instance arose, by a class reference and not by a definition of its own.
  EXPECT_EQ(mode->debugParent, QStringLiteral("ClassWithId 3"));
}

TEST(ReaderGraph, InstanceReferringToItselfResolvesToItself) {
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.Node", {classMember("_self", "Demo.Node", 2)}, 2) +
                          reference(1) + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto node = root(result.registry);
  QSharedPointer<MappingObject> self;
  EXPECT_TRUE(result.registry.findObject(node->members, "_self", self));
  // Pointer equality: the instance is registered before its members are read, so the reference
  // leads back to the same object and not to a copy.
  EXPECT_EQ(self, node);
}

TEST(ReaderGraph, CyclicGraphsAreFreedWithTheLastCopyOfTheirRegistry) {
  // Two self-referring instances under one id: the second replaces the first in the maps, and
  // only the leak check at the end of the run sees the first one.
  const QByteArray node = userClass(1, "Demo.Node", {classMember("_self", "Demo.Node", 2)}, 2);
  const QByteArray data =
      header() + library(2, "L") + node + reference(1) + node + reference(1) + messageEnd();
  // Weak pointers watch the instance without keeping it alive.
  QList<QWeakPointer<MappingObject>> instances;
  {
    ReadResult result = readStream(data);
    ASSERT_EQ(result.status, NrbfReader::End) << result.messages.join('\n').toStdString();
    const NrbfRegistry copy = result.registry;
    instances.append(root(copy).toWeakRef());
    // Drops one of two copies of the registry. The graph must survive, since the other copy still
    // uses it.
    result = ReadResult();
    QSharedPointer<MappingObject> self;
    ASSERT_TRUE(copy.findObject(root(copy)->members, "_self", self));
    EXPECT_EQ(self, root(copy));  // still whole while a copy lives
  }
  // By now the block's strong pointers are gone too. Reference counts alone would never free a
  // node that holds itself, so the last registry copy has to break the cycle.
  EXPECT_TRUE(instances[0].isNull());
}

TEST(ReaderGraph, MessageEndInsideARecordFailsTheRead) {
  // The end marker stands where member "b" is due. It must not count as a normal end, although a
  // complete record and a second marker follow.
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.A", {stringMember("a"), stringMember("b")}, 2) +
                          messageEnd() + objectString(2, "b") + messageEnd();
  const ReadResult result = readStream(data);
  EXPECT_EQ(result.status, NrbfReader::ReadFailed);
  EXPECT_TRUE(result.messages.first().startsWith("NrbfReader: Read MessageEnd error at"));
}

TEST(RegistryLookups, WrongTypesRefuseAndKeepTheOutput) {
  // Member "ints" is a forward reference to a primitive array of one Int32, so the byte lookup
  // must follow the reference before it can judge the element type.
  const QByteArray data =
      header() + library(2, "L") +
      userClass(1, "Demo.A", {stringMember("text"), {"ints", 7, bytes({8})}}, 2) +
      objectString(2, "t") + reference(3) + bytes({15}) + i32(3) + i32(1) + bytes({8}) + i32(5) +
      messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const NrbfRegistry& registry = result.registry;
  const auto instance = root(registry);
  auto output = QSharedPointer<MappingObject>::create();
  const auto before = output;
  EXPECT_FALSE(registry.findObject(instance->members, "text", output));
  // A value of the wrong type gives false and leaves the output alone.
  EXPECT_EQ(output, before);
  // An absent member is no error: the lookup succeeds and resets the output. Callers cannot tell
  // it from a null by the result.
  EXPECT_TRUE(registry.findObject(instance->members, "missing", output));
  EXPECT_TRUE(output.isNull());
  QByteArray raw = "kept";
  EXPECT_FALSE(
      registry.findByteArray(instance->members, "ints", PrimitiveTypeEnumeration::Byte, raw));
  EXPECT_EQ(raw, QByteArray("kept"));
  // The same rule for bytes: the old content is cleared when the member is missing.
  EXPECT_TRUE(
      registry.findByteArray(instance->members, "missing", PrimitiveTypeEnumeration::Byte, raw));
  EXPECT_TRUE(raw.isEmpty());
}

}  // namespace
