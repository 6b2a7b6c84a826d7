/*
 * Tests NrbfWriter by building small registries in memory and comparing the written stream with
 * bytes joined from helper records. Success cases go through written(), which also expects the
 * write to succeed; failure cases look at the returned flag and the logged messages. The expected
 * order throughout is header, libraries, the object records and the message end. Some cases
 * concern state the writer keeps during a write, such as which objects are already out and which
 * ids are taken.
 */
#include <gtest/gtest.h>

#include "brisk/nrbf_writer.h"
#include "nrbf_test_support.h"
#include "stream_builder.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

using ObjectList = QList<QSharedPointer<AbstractObject>>;

// The writer refuses a registry without a header, so tests of anything else start from this one.
NrbfRegistry registryWithHeader(qint32 rootId = 1) {
  NrbfRegistry registry;
  registry.header = QSharedPointer<SerializationHeader>::create();
  registry.header->rootId = rootId;
  registry.header->headerId = -1;
  registry.header->majorVersion = 1;
  return registry;
}

QSharedPointer<AbstractObject> text(qint32 id, const QString& value) {
  auto string = QSharedPointer<StringObject>::create(value);
  string->objectId = id;
  return string;
}

// A system class definition "Demo.Pair" under id with members "a" (given binary type and
// primitive info) and "b" (String); its instance carries the given values.
QSharedPointer<SystemClassTypeObject> pairClass(qint32 id, BinaryTypeEnumeration aType,
                                                const QSharedPointer<AbstractObject>& a,
                                                const QSharedPointer<AbstractObject>& b) {
  SystemClassWithMembersAndTypes record;
  record.classInfo.objectId = id;
  record.classInfo.name = QStringLiteral("Demo.Pair");
  record.classInfo.memberCount = 2;
  record.classInfo.memberNames = {"a", "b"};
  // The type list and the info list run in parallel, one entry per member, so a String member
  // needs an empty info to keep the positions aligned.
  record.memberTypeInfo.binaryTypes = {aType, BinaryTypeEnumeration::String};
  record.memberTypeInfo.additionInfos = {aType == BinaryTypeEnumeration::Primitive
                                             ? RemotingTypeInfo(PrimitiveTypeEnumeration::Int32)
                                             : RemotingTypeInfo(),
                                         RemotingTypeInfo()};
  auto instance = QSharedPointer<MappingObject>::create();
  // The definition, its first instance and the class id share one id, because the record that
  // defines the class is also the record of that instance.
  instance->objectId = id;
  instance->classId = id;
  instance->members.insert("a", a);
  instance->members.insert("b", b);
  auto definition = QSharedPointer<SystemClassTypeObject>::create(record, instance);
  definition->objectId = id;
  return definition;
}

// The expected counterpart of pairClass, up to but not including the member values. For type 0
// (Primitive) the extra byte 8 is Int32, matching the info set there.
QByteArray pairRecord(qint32 id, int aType) {
  QList<Member> members = {{"a", aType, aType == 0 ? bytes({8}) : QByteArray()}, stringMember("b")};
  return systemClass(id, "Demo.Pair", members);
}

// A failed write is reported with its messages but does not stop the caller, which still gets
// whatever bytes were produced.
QByteArray written(const NrbfRegistry& registry) {
  const WriteResult result = writeRegistry(registry);
  EXPECT_TRUE(result.ok) << result.messages.join('\n').toStdString();
  return result.bytes;
}

// The libraries are inserted as 3, 2 and must come out by ascending id.
TEST(Writer, HeaderLibrariesAndMessageEnd) {
  NrbfRegistry registry = registryWithHeader();
  registry.libraries.insert(3, "Three");
  registry.libraries.insert(2, "Two");
  EXPECT_EQ(written(registry), header() + library(2, "Two") + library(3, "Three") + messageEnd());
}

TEST(Writer, WithoutHeaderWritesNothing) {
  const WriteResult result = writeRegistry(NrbfRegistry());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.bytes.isEmpty());
  EXPECT_EQ(result.messages, QStringList{"NrbfWriter: Header is not defined"});
}

struct NullCase {
  const char* name;
  QList<int> pattern;  // 0 null, otherwise the id of a string element
  QByteArray elements;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of NullCase.
// Failures then show the case name instead of a byte dump.
void PrintTo(const NullCase& c, std::ostream* out) { *out << c.name; }

class WriterNullsTest : public testing::TestWithParam<NullCase> {};

TEST_P(WriterNullsTest, CompressesRunsOfTwoOrMore) {
  const NullCase& c = GetParam();
  NrbfRegistry registry = registryWithHeader();
  auto list = QSharedPointer<ObjectListObject>::create();
  list->objectId = 1;
  for (int id : c.pattern) list->values.append(id == 0 ? nullptr : text(id, "s"));
  registry.objects.insert(1, list);
  // The array length counts elements, not records: {0, 0, 5} has length 3 although just two
  // records follow.
  EXPECT_EQ(written(registry),
            header() + arraySingle(16, 1, c.pattern.size()) + c.elements + messageEnd());
}

QList<int> zeros(int count) { return QList<int>(count, 0); }

// A run may stand at the start, at the end or between strings, and it must be flushed before the
// next string and at the end of the array. The last two cases spell out their bytes instead of
// using nulls(), so the switch from the one-byte to the four-byte count at 256 does not rest on
// that helper. The lambda turns the names into test names, which must be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WriterNullsTest,
    testing::Values(
        NullCase{"TwoThenX", {0, 0, 5}, nulls(2) + objectString(5, "s")},
        NullCase{"XThenTwo", {5, 0, 0}, objectString(5, "s") + nulls(2)},
        NullCase{"SingleNullsAround", {0, 5, 0}, nulls(1) + objectString(5, "s") + nulls(1)},
        NullCase{"TwoThenXY", {0, 0, 5, 6}, nulls(2) + objectString(5, "s") + objectString(6, "s")},
        NullCase{"Run255", zeros(255), bytes({13, 255})},
        NullCase{"Run256", zeros(256), bytes({14}) + i32(256)}),
    [](const testing::TestParamInfo<NullCase>& info) { return std::string(info.param.name); });

// Two neighbouring null members give two single null records, since runs are merged in arrays and
// not across members. A primitive member is stored as a bare value with no room for a null record,
// so a missing value there is an error.
TEST(Writer, AbsentMemberValueIsObjectNullUnlessPrimitive) {
  NrbfRegistry registry = registryWithHeader();
  registry.classes.insert(1, pairClass(1, BinaryTypeEnumeration::String, nullptr, nullptr));
  EXPECT_EQ(written(registry), header() + pairRecord(1, 1) + nulls(1) + nulls(1) + messageEnd());

  NrbfRegistry primitive = registryWithHeader();
  primitive.classes.insert(1, pairClass(1, BinaryTypeEnumeration::Primitive, nullptr, nullptr));
  const WriteResult result = writeRegistry(primitive);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages.first(),
            QStringLiteral("NrbfWriter: Conflicting type info and real data of member a"));
}

// The member is declared Int32 but holds the double 2.5. The writer must not convert it, and
// writing it as it is would put eight bytes where a reader expects four.
TEST(Writer, PrimitiveMemberOfAnotherTypeThanDeclaredFails) {
  NrbfRegistry registry = registryWithHeader();
  registry.classes.insert(
      1, pairClass(1, BinaryTypeEnumeration::Primitive,
                   QSharedPointer<PrimitiveObject>::create(PrimitiveValue(2.5)), nullptr));
  const WriteResult result = writeRegistry(registry);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages.first(),
            QStringLiteral("NrbfWriter: Conflicting type info and real data of member a"));
}

// The string appears in full at member "a", the first place it is met, and as a reference at "b".
// The later walk over the registry's objects must then skip it. Id -3 is reachable from the
// registry alone, with no place that contains it, so it is left out.
TEST(Writer, ObjectWrittenInPlaceIsNotWrittenAgainAndNegativeIdsStayInPlace) {
  NrbfRegistry registry = registryWithHeader();
  const auto shared = text(2, "inner");
  registry.classes.insert(1, pairClass(1, BinaryTypeEnumeration::String, shared, shared));
  registry.objects.insert(2, shared);
  registry.objects.insert(-3, text(-3, "never"));
  EXPECT_EQ(written(registry),
            header() + pairRecord(1, 1) + objectString(2, "inner") + reference(2) + messageEnd());
}

TEST(Writer, MappingWithUndefinedClassFails) {
  NrbfRegistry registry = registryWithHeader();
  auto instance = QSharedPointer<MappingObject>::create();
  instance->objectId = 1;
  instance->classId = 7;
  registry.objects.insert(1, instance);
  const WriteResult result = writeRegistry(registry);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, QStringList{"NrbfWritter: Undefined class reference id 7"});
}

// A member missing from the map is an error, whereas a member present with a null pointer is
// written as a null. The messages run from the inner cause to the outer step. A class without
// member types cannot be written either, as its values would have no known form.
TEST(Writer, MissingMemberAndUntypedClassFail) {
  NrbfRegistry missing = registryWithHeader();
  auto definition = pairClass(1, BinaryTypeEnumeration::String, nullptr, nullptr);
  definition->mapping->members.remove("b");
  missing.classes.insert(1, definition);
  WriteResult result = writeRegistry(missing);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, (QStringList{"NrbfWriter: Undefined object member b",
                                          "NrbfWriter: Write members failed"}));

  NrbfRegistry untyped = registryWithHeader();
  auto system = QSharedPointer<SystemClassObject>::create();
  system->mapping = QSharedPointer<MappingObject>::create();
  untyped.classes.insert(1, system);
  result = writeRegistry(untyped);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, QStringList{"NrbfWritter: Unsupported class record without types"});
}

TEST(Writer, UnsupportedObjectFailsTheWrite) {
  NrbfRegistry registry = registryWithHeader();
  registry.objects.insert(
      1, QSharedPointer<AbstractObject>::create(static_cast<AbstractObject::Type>(42)));
  const WriteResult result = writeRegistry(registry);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, QStringList{"NrbfWriter: Unsupported object type"});
}

// The record of objects already written has to be reset for each call, or the second message would
// lack the root string. The stream itself is not rewound.
TEST(Writer, SecondWriteAppendsASecondMessage) {
  NrbfRegistry registry = registryWithHeader();
  registry.objects.insert(1, text(1, "root"));
  const QByteArray once = header() + objectString(1, "root") + messageEnd();
  const QByteArray twice = encode([&](QDataStream& stream) {
    NrbfWriter writer(&stream);
    writer.setRegistry(registry);
    EXPECT_TRUE(writer.write());
    EXPECT_TRUE(writer.write());
  });
  EXPECT_EQ(twice, once + once);
}

// Null strings become null records and the empty string a real string record, so the two stay
// distinct. The strings have no ids of their own and receive free ones: 1 is the list and 4 is
// used in the registry, so they get 2, 3 and 5. Skipping 4 prevents two records with the same id.
TEST(Writer, StringListIsWrittenAsRecordsTheReaderReadsBack) {
  NrbfRegistry registry = registryWithHeader();
  auto list = QSharedPointer<StringListObject>::create(
      QList<QString>{"x", QString(), QString(), QStringLiteral(""), QString(), "y"});
  list->objectId = 1;
  registry.objects.insert(1, list);
  registry.objects.insert(4, text(4, "taken"));
  const QByteArray bytes = written(registry);
  EXPECT_EQ(bytes, header() + arraySingle(17, 1, 6) + objectString(2, "x") + nulls(2) +
                       objectString(3, "") + nulls(1) + objectString(5, "y") +
                       objectString(4, "taken") + messageEnd());

  const ReadResult read = readStream(bytes);
  ASSERT_EQ(read.status, NrbfReader::End);
  const auto back = qSharedPointerCast<StringListObject>(read.registry.objects.value(1));
  EXPECT_EQ(back->values, list->values);
  EXPECT_FALSE(back->values[3].isNull());
  // Writing the graph read back must repeat the bytes, so the ids given out the first time have to
  // come out the same again.
  EXPECT_EQ(writeRegistry(read.registry).bytes, bytes);
}

// The stream is opened for reading, so the first byte already fails to go out. The capture must
// exist before write() is called in order to collect the message.
TEST(Writer, FailedStreamFailsTheWrite) {
  NrbfRegistry registry = registryWithHeader();
  registry.objects.insert(1, text(1, "root"));
  QByteArray out;
  QDataStream stream(&out, QIODevice::ReadOnly);
  MessageCapture capture;
  NrbfWriter writer(&stream, registry);
  EXPECT_FALSE(writer.write());
  EXPECT_TRUE(capture.messages().contains("NrbfWriter: Write record type failed"));
}

}  // namespace
