/*
 * Checks the JSON that JsonReader builds from a registry, and the cases in which it must build
 * none. A golden or hand-built stream goes through readStream, the registry it yields goes to a
 * JsonReader, and load() has to run before json() is examined. One test fills the registry
 * directly instead of reading a stream. Objects, classes and libraries are looked up under ids
 * padded to four characters, so id 1 is "0001". Where load() fails, the tests expect empty JSON,
 * not a partial dump.
 */
#include "brisk/json_reader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "nrbf_test_support.h"
#include "stream_builder.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

// Reads the stream and converts it in one go, for tests that expect both steps to succeed. The
// checks are EXPECT and not ASSERT because a fatal assertion needs a function that returns void,
// so a failed read still reaches load() and the caller's own checks then fail as well.
QJsonObject dump(const QByteArray& data) {
  const ReadResult read = readStream(data);
  EXPECT_EQ(read.status, NrbfReader::End) << read.messages.join('\n').toStdString();
  JsonReader reader(read.registry);
  EXPECT_TRUE(reader.load());
  return reader.json();
}

TEST(JsonReaderTest, RootThatNamesNothingFailsAndLeavesTheJsonEmpty) {
  // The header names 9 as the root, but the one object in the stream has id 1. The read itself has
  // no complaint checked here; it is load() that must refuse.
  const ReadResult read = readStream(header(9) + objectString(1, "x") + messageEnd());
  JsonReader reader(read.registry);
  EXPECT_FALSE(reader.load());
  EXPECT_TRUE(reader.json().isEmpty());
  // A default registry has no header at all, so there is no root id to look up, and load() has to
  // cope with that too.
  EXPECT_FALSE(JsonReader(NrbfRegistry()).load());
}

TEST(JsonReaderTest, DescribesTheGoldenSong) {
  const QJsonObject json = dump(golden("song.bin"));
  EXPECT_EQ(json["header"].toObject()["headerId"].toInt(), -1);
  // The key list is compared whole, so an extra library would fail the test as well as a missing
  // one.
  EXPECT_EQ(json["libraries"].toObject().keys(), QStringList{"0002"});

  const QJsonObject objects = json["objects"].toObject();
  EXPECT_TRUE(objects.contains("0007"));
  // Negative ids belong to inline values. Such an object must not get an entry of its own, here id
  // -5, whose padded key would be "-005".
  EXPECT_FALSE(objects.contains("-005"));
  const QJsonObject members = objects["0001"].toObject()["members"].toObject();
  EXPECT_EQ(members["_tempo"].toObject(), (QJsonObject{{"type", "Int32"}, {"value", 120}}));
  EXPECT_TRUE(members["_gain"].toObject()["value"].isDouble());
  // A member that refers to an object with its own entry holds just the id, and the reader of the
  // JSON follows it to objects["0003"].
  EXPECT_EQ(members["_tracks"].toObject(), (QJsonObject{{"idRef", 3}}));
  EXPECT_EQ(members["<Title>k__BackingField"].toObject()["value"].toString(),
            QString::fromUtf8("Demo song é"));
  // The inline enumeration has no id of its own, so it is expanded where it stands.
  EXPECT_EQ(members["_kind"].toObject()["className"].toString(), QStringLiteral("Demo.Kind"));

  const QJsonObject tracks = objects["0003"].toObject();
  EXPECT_EQ(tracks["array"].toString(), QStringLiteral("BinaryArray"));
  // Array lengths are written as strings, so the expected element is "3" and not the number 3.
  EXPECT_EQ(tracks["info"].toObject()["lengths"].toArray(), QJsonArray{"3"});
  // The null element keeps its place in the array, so the indexes of the elements behind it stay
  // valid.
  EXPECT_TRUE(tracks["values"].toArray()[1].isNull());
  const QJsonObject pitch = objects["0004"].toObject();
  EXPECT_EQ(pitch["values"].toArray(), (QJsonArray{0.5, 1, -2.25}));

  // Classes are filed under the id of the record that defined them, apart from the instances: this
  // definition has id 6.
  const QJsonObject track = json["classes"].toObject()["0006"].toObject();
  EXPECT_EQ(track["recordType"].toString(), QStringLiteral("ClassWithMembersAndTypes"));
  EXPECT_EQ(track["classInfo"].toObject()["memberNames"].toArray(),
            (QJsonArray{"_name", "_volume"}));
  EXPECT_EQ(track["memberTypeInfo"].toArray()[0].toObject()["binaryType"].toString(), "String");
}

TEST(JsonReaderTest, NullsInt64AndNullStrings) {
  // The values follow the members in order: a run of three nulls for "many", one null for "one",
  // the low and high halves of the 64-bit 5 for "big", then string array 7 inline for "names".
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.A",
                                    {stringMember("many"), stringMember("one"),
                                     primitiveMember("big", 9), classMember("names", "X[]", 2)},
                                    2) +
                          nulls(3) + nulls(1) + i32(5) + i32(0) + arraySingle(17, 7, 2) + nulls(1) +
                          objectString(8, "n") + messageEnd();
  const QJsonObject json = dump(data);
  const QJsonObject members = json["objects"].toObject()["0001"].toObject()["members"].toObject();
  // A run longer than one is shown as an array of that many nulls, while the single null below is
  // a plain JSON null.
  EXPECT_EQ(members["many"].toArray(), (QJsonArray{QJsonValue(), QJsonValue(), QJsonValue()}));
  EXPECT_TRUE(members["one"].isNull());
  // The Int64 comes out as the text "5". A JSON double is exact only up to 2^53, so a number could
  // not carry the full range.
  EXPECT_EQ(members["big"].toObject()["value"], QJsonValue("5"));
  // Inside a string array a null element is written as an empty string, unlike the null member
  // above.
  EXPECT_EQ(members["names"].toObject()["values"].toArray(), (QJsonArray{"", "n"}));
  EXPECT_EQ(json["objects"].toObject()["0007"].toObject()["array"].toString(), "ArraySingleString");
}

TEST(JsonReaderTest, UntypedSystemClassHasNoMemberTypesAndLibraryZero) {
  // Record type 2 carries names but neither member types nor a library id. The value 4 follows
  // directly and is still read as the content of "value__".
  const QByteArray data =
      header() + bytes({2}) + classInfo(1, "Demo.E", {"value__"}) + i32(4) + messageEnd();
  const QJsonObject json = dump(data);
  const QJsonObject definition = json["classes"].toObject()["0001"].toObject();
  EXPECT_EQ(definition["recordType"].toString(), QStringLiteral("SystemClassWithMembers"));
  EXPECT_EQ(definition["memberTypeInfo"].toArray(), QJsonArray());
  // The default of -1 tells a missing libraryId apart from one that is present and 0.
  EXPECT_EQ(definition["libraryId"].toInt(-1), 0);
}

TEST(JsonReaderTest, CycleThroughAListEnds) {
  // Instance 1 is filed before its members are read, so the element of its inline list that
  // refers back to it is the instance itself.
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.Node", {classMember("items", "Demo.Node[]", 2)}, 2) +
                          arraySingle(16, 3, 1) + reference(1) + messageEnd();
  const ReadResult read = readStream(data);
  ASSERT_EQ(read.status, NrbfReader::End);
  JsonReader reader(read.registry);
  ASSERT_TRUE(reader.load());
  const QJsonObject items = reader.json()["objects"]
                                .toObject()["0001"]
                                .toObject()["members"]
                                .toObject()["items"]
                                .toObject();
  // Node 1 is being written when its list is reached, so the element that leads back to it becomes
  // an idRef and the recursion stops there.
  EXPECT_EQ(items["values"].toArray()[0].toObject(), (QJsonObject{{"idRef", 1}}));
  // The same cycle entered from the list: now the node is expanded and its "items" member is the
  // one cut short, with idRef 3. Which link is cut depends on the object the entry starts from.
  const QJsonObject list = reader.json()["objects"].toObject()["0003"].toObject();
  const QJsonObject element = list["values"].toArray()[0].toObject();
  EXPECT_EQ(element["className"].toString(), QStringLiteral("Demo.Node"));
  EXPECT_EQ(element["members"].toObject()["items"].toObject(), (QJsonObject{{"idRef", 3}}));
}

TEST(JsonReaderTest, SharedListsMultiplyingBeyondTheBoundFail) {
  // A list held 1100 times by another is written in full each time: more than a million
  // nodes from two lists.
  NrbfRegistry registry;
  registry.header = QSharedPointer<SerializationHeader>::create();
  registry.header->rootId = 2;
  // The 1024 elements share one string object, and the 1100 below share one list, so the registry
  // stays small. Only the written form grows: 1100 * 1024 = 1,126,400 leaves.
  auto inner = QSharedPointer<ObjectListObject>::create(
      QList<QSharedPointer<AbstractObject>>(1024, QSharedPointer<StringObject>::create("leaf")));
  inner->objectId = 1;
  auto outer =
      QSharedPointer<ObjectListObject>::create(QList<QSharedPointer<AbstractObject>>(1100, inner));
  outer->objectId = 2;
  registry.objects.insert(1, inner);
  registry.objects.insert(2, outer);
  JsonReader reader(registry);
  // Neither list is too long by itself, so the bound has to count nodes over the whole dump and
  // not per list.
  EXPECT_FALSE(reader.load());
  EXPECT_TRUE(reader.json().isEmpty());
}

TEST(JsonReaderTest, NullRunsCountAgainstTheBound) {
  // A few bytes that name two thousand million nulls: the dump fails instead of building them.
  const QByteArray data = header() + library(2, "L") +
                          userClass(1, "Demo.A", {stringMember("many")}, 2) + nulls(0x7fffffff) +
                          messageEnd();
  const ReadResult read = readStream(data);
  // The read succeeds because a null run in a member position is kept as one member, whatever its
  // count. The cost would arise only in load(), which expands the run.
  ASSERT_EQ(read.status, NrbfReader::End) << read.messages.join('\n').toStdString();
  JsonReader reader(read.registry);
  EXPECT_FALSE(reader.load());
  EXPECT_TRUE(reader.json().isEmpty());
}

}  // namespace
