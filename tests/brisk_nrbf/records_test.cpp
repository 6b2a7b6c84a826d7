/*
 * Pins the byte layout of single NRBF records and the limits of their readers. The record tests
 * fill a record and compare its encoding with literal hex, or feed hand-written hex to a reader
 * and check the result, the stream status and sometimes the position. Record bodies are handled
 * here without their leading record type byte. The object tests at the end check what constructors
 * copy or default in the graph types, without using a stream.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "brisk/array_records.h"
#include "brisk/class_records.h"
#include "brisk/helper.h"
#include "brisk/method_records.h"
#include "brisk/objects.h"
#include "brisk/parser.h"
#include "brisk/simple_records.h"
#include "nrbf_test_support.h"

using namespace Brisk;
using nrbf_test::bytes;
using nrbf_test::encode;
using nrbf_test::hex;

namespace {

// QDataStream starts out big-endian while NRBF integers are little-endian, so a stream built by
// hand passes through here before a multi-byte field is read. Without it 01000000 would read as
// 16777216 instead of 1. The same stream is changed and returned.
QDataStream& littleEndian(QDataStream& stream) {
  stream.setByteOrder(QDataStream::LittleEndian);
  return stream;
}

// The four fields are rootId 01000000, headerId FFFFFFFF (-1), major version 01000000 and minor
// version 00000000. The minor version is not set here, so its default has to be zero.
TEST(Records, HeaderBodyIsSixteenLittleEndianBytes) {
  SerializationHeader header;
  header.rootId = 1;
  header.headerId = -1;
  header.majorVersion = 1;
  const QByteArray written = encode([&](QDataStream& s) { EXPECT_TRUE(header.write(s)); });
  EXPECT_EQ(written, hex("01000000FFFFFFFF0100000000000000"));
}

// The gaps in the code range must fail and also mark the stream corrupt. Codes 21 and 22, the
// method call and method return, sit between those gaps and must still be accepted, so a plain
// upper bound check would not do.
TEST(Records, RecordTypeCodesWithoutRecordAreCorrupt) {
  for (int code : {18, 19, 20, 23}) {
    QDataStream in(bytes({code}));
    RecordTypeEnumeration type = RecordTypeEnumeration::ObjectNull;
    EXPECT_FALSE(Parser::readRecordTypeEnum(type, in)) << code;
    EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
  }
  for (int code : {21, 22}) {
    QDataStream in(bytes({code}));
    RecordTypeEnumeration type = RecordTypeEnumeration::ObjectNull;
    EXPECT_TRUE(Parser::readRecordTypeEnum(type, in));
    EXPECT_EQ(static_cast<int>(type), code);
  }
}

TEST(Records, EnumerationNames) {
  EXPECT_EQ(Parser::strRecordTypeEnum(RecordTypeEnumeration::SerializedStreamHeader),
            QStringLiteral("SerializedStreamHeader"));
  // A value outside the enumeration still yields a text with its number, so a message about a bad
  // byte can show which byte it was.
  EXPECT_EQ(Parser::strRecordTypeEnum(static_cast<RecordTypeEnumeration>(20)),
            QStringLiteral("Unknown type 20"));
  EXPECT_EQ(Parser::strBinaryTypeEnum(BinaryTypeEnumeration::None), QStringLiteral("None"));
  EXPECT_EQ(Parser::strBinaryTypeEnum(static_cast<BinaryTypeEnumeration>(8)),
            QStringLiteral("Unknown type 8"));
  EXPECT_EQ(Parser::strBinaryArrayTypeEnumeration(static_cast<BinaryArrayTypeEnumeration>(6)),
            QStringLiteral("Unknown type 6"));
}

// 8 and 6 are the first codes past the end of their enumerations, where an off-by-one in the range
// check would show.
TEST(Records, BinaryTypeEightAndArrayTypeSixAreCorrupt) {
  QDataStream binary(bytes({8}));
  BinaryTypeEnumeration binaryType = BinaryTypeEnumeration::None;
  EXPECT_FALSE(Parser::readBinaryTypeEnum(binaryType, binary));
  EXPECT_EQ(binary.status(), QDataStream::ReadCorruptData);
  QDataStream array(bytes({6}));
  BinaryArrayTypeEnumeration arrayType = BinaryArrayTypeEnumeration::None;
  EXPECT_FALSE(Parser::readBinaryArrayTypeEnum(arrayType, array));
  EXPECT_EQ(array.status(), QDataStream::ReadCorruptData);
}

// The layout is two passes over the members, not one pair per member. Here 00 04 are the types
// Primitive and Class, then 08 is Int32 for the first, and 01 41 02000000 is the name "A" with
// library id 2 for the second.
TEST(Records, MemberTypesComeFirstThenTheirAdditionalInformation) {
  MemberTypeInfo info;
  info.binaryTypes = {BinaryTypeEnumeration::Primitive, BinaryTypeEnumeration::Class};
  info.additionInfos = {RemotingTypeInfo(PrimitiveTypeEnumeration::Int32),
                        RemotingTypeInfo(ClassTypeInfo(QStringLiteral("A"), 2))};
  const QByteArray written = encode([&](QDataStream& s) { EXPECT_TRUE(info.write(s)); });
  EXPECT_EQ(written, hex("000408014102000000"));

  // The record does not hold its own member count, so the reader is told to expect 2. In a class
  // record that number comes from the class info read before it.
  QDataStream in(written);
  littleEndian(in);
  MemberTypeInfo read;
  ASSERT_TRUE(read.read(in, 2));
  EXPECT_EQ(read.binaryTypes, info.binaryTypes);
  EXPECT_EQ(read.additionInfos[0].toPrimitiveTypeEnum(), PrimitiveTypeEnumeration::Int32);
  EXPECT_EQ(read.additionInfos[1].toClassTypeInfo().typeName, QStringLiteral("A"));
  EXPECT_EQ(read.additionInfos[1].toClassTypeInfo().libraryId, 2);
}

// lowerBounds is filled in both halves, but the array type alone decides whether it reaches the
// wire. As Single the 5 is dropped; as SingleOffset it appears as 05000000 between the lengths and
// the element type. The closing 01 is String, which has no additional information after it.
TEST(Records, OnlyOffsetArraysCarryLowerBounds) {
  BinaryArray array;
  array.objectId = 4;
  array.binaryArrayType = BinaryArrayTypeEnumeration::Single;
  array.rank = 1;
  array.lengths = {3};
  array.lowerBounds = {5};
  array.binaryType = BinaryTypeEnumeration::String;
  const QByteArray single = encode([&](QDataStream& s) { EXPECT_TRUE(array.write(s)); });
  EXPECT_EQ(single, hex("04000000"
                        "00"
                        "01000000"
                        "03000000"
                        "01"));
  array.binaryArrayType = BinaryArrayTypeEnumeration::SingleOffset;
  const QByteArray offset = encode([&](QDataStream& s) { EXPECT_TRUE(array.write(s)); });
  EXPECT_EQ(offset, hex("04000000"
                        "03"
                        "01000000"
                        "03000000"
                        "05000000"
                        "01"));

  QDataStream in(offset);
  littleEndian(in);
  BinaryArray read;
  ASSERT_TRUE(read.read(in));
  EXPECT_EQ(read.lowerBounds, QList<int>{5});
}

// FFFFFFFF is a length of -1. The bytes themselves were readable, so the stream status stays Ok
// and the return value is the sole sign of failure; a caller that checks just the status would
// miss it.
TEST(Records, NegativeArrayLengthFailsWithStatusOk) {
  QDataStream in(
      hex("01000000"
          "00"
          "01000000"
          "FFFFFFFF"
          "01"));
  littleEndian(in);
  BinaryArray array;
  EXPECT_FALSE(array.read(in));
  EXPECT_EQ(in.status(), QDataStream::Ok);
}

// Zero and -1 have the same bytes in either order, so those streams need no byte order. The id 5
// does.
TEST(Records, MemberReferenceNamesOnlyPositiveIds) {
  for (const char* body : {"00000000", "FFFFFFFF"}) {
    QDataStream in(hex(body));
    MemberReference reference;
    EXPECT_FALSE(reference.read(in)) << body;
  }
  QDataStream in(hex("05000000"));
  littleEndian(in);
  MemberReference reference;
  EXPECT_TRUE(reference.read(in));
  EXPECT_EQ(reference.idRef, 5);
}

// The flag chooses the width and must match between writer and reader, because the body does not
// tell which form it is. 255 is the largest run the one-byte form can hold, and it must come back
// as 255, not as -1.
TEST(Records, NullRunHasAOneByteAndAFourByteForm) {
  ObjectNullMultiple run;
  run.nullCount = 255;
  EXPECT_EQ(encode([&](QDataStream& s) { run.write(s, true); }), hex("FF"));
  EXPECT_EQ(encode([&](QDataStream& s) { run.write(s, false); }), hex("FF000000"));
  QDataStream in(hex("FF"));
  ObjectNullMultiple read;
  EXPECT_TRUE(read.read(in, true));
  EXPECT_EQ(read.nullCount, 255);
}

// 08 is the Int32 type byte and 07000000 the value, so the reader needs no type from outside.
TEST(Records, MemberPrimitiveTypedCarriesItsTypeByte) {
  MemberPrimitiveTyped record;
  record.value = PrimitiveValue(7);
  const QByteArray written = encode([&](QDataStream& s) { EXPECT_TRUE(record.write(s)); });
  EXPECT_EQ(written, hex("0807000000"));
  QDataStream in(written);
  littleEndian(in);
  MemberPrimitiveTyped read;
  ASSERT_TRUE(read.read(in));
  EXPECT_EQ(read.value.toInt32(), 7);
}

// A String member has no additional information. Reading it must therefore leave the byte AA in
// place and also clear the Byte type held before, or stale information would survive a reuse of
// the object.
TEST(Records, RemotingTypeInfoReadsTheFormOfItsBinaryType) {
  QDataStream in(hex("AA"));
  RemotingTypeInfo info(PrimitiveTypeEnumeration::Byte);
  EXPECT_TRUE(info.read(in, BinaryTypeEnumeration::String));
  EXPECT_EQ(info.type(), RemotingTypeInfo::Empty);
  EXPECT_EQ(in.device()->pos(), 0);
  const QJsonValue readable =
      RemotingTypeInfo(ClassTypeInfo(QStringLiteral("A"), 2)).readableTypeInfo();
  EXPECT_EQ(readable.toObject().value("typeName").toString(), QStringLiteral("A"));
  EXPECT_EQ(readable.toObject().value("libraryId").toInt(), 2);
  EXPECT_TRUE(RemotingTypeInfo().readableTypeInfo().isNull());
}

// The flags word comes first and decides which parts follow; a part whose flag is unset must not
// be looked for.
TEST(Records, MethodReturnReadsOnlyWhatItsFlagsSelect) {
  // 00080000 is the flag 0x800, return value inline. The flags take 4 bytes and the typed Int32 3
  // takes 5, so reading stops at 9 and leaves EE for the next record.
  QDataStream value(
      hex("00080000"
          "0803000000"
          "EE"));
  littleEndian(value);
  BinaryMethodReturn withValue;
  ASSERT_TRUE(withValue.read(value));
  EXPECT_EQ(withValue.returnValue.value.toInt32(), 3);
  EXPECT_EQ(value.device()->pos(), 9);

  // 0x22 is 0x20 (context inline) plus 0x02 (arguments inline). The context comes first, as type
  // 0x12 (String) and "x", followed by a count of one and the Int32 argument 1.
  QDataStream context(
      hex("22000000"
          "12"
          "0178"
          "01000000"
          "0801000000"));
  littleEndian(context);
  BinaryMethodReturn withContext;
  ASSERT_TRUE(withContext.read(context));
  EXPECT_EQ(withContext.callContext.value, QStringLiteral("x"));
  ASSERT_EQ(withContext.args.values.size(), 1);
  EXPECT_TRUE(context.atEnd());
  // Writing this record back is refused, and the refusal comes before the first byte goes out, so
  // the output holds no partial record.
  EXPECT_TRUE(encode([&](QDataStream& s) { EXPECT_FALSE(withContext.write(s)); }).isEmpty());
}

TEST(Records, BackingFieldName) {
  EXPECT_EQ(Helper::toBackingField(QStringLiteral("Name")),
            QStringLiteral("<Name>k__BackingField"));
}

TEST(Objects, ConstructedDefaults) {
  EXPECT_EQ(OneOrMoreNullObject().count, 1);
  EXPECT_EQ(OneOrMoreNullObject(300).count, 300);
  const ObjectListObject list;
  EXPECT_FALSE(list.isBinaryArray);
  EXPECT_TRUE(list.lengths.isEmpty());
  EXPECT_TRUE(list.lowerBounds.isEmpty());
}

// The class info is copied whole, with member names in declaration order. The record's id 12 stays
// inside classInfo and the object's own objectId remains 0, so code that registers the definition
// has to set that id itself.
TEST(Objects, UserClassTypeObjectCopiesItsRecord) {
  ClassWithMembersAndTypes record;
  record.classInfo.objectId = 12;
  record.classInfo.name = QStringLiteral("Demo.C");
  record.classInfo.memberNames = {"z", "a", "m"};
  record.classInfo.memberCount = 3;
  record.memberTypeInfo.binaryTypes =
      QList<BinaryTypeEnumeration>(3, BinaryTypeEnumeration::String);
  record.memberTypeInfo.additionInfos = QList<RemotingTypeInfo>(3);
  record.libraryId = 2;
  const UserClassTypeObject definition(record);
  EXPECT_EQ(definition.classInfo.memberNames, (QList<QString>{"z", "a", "m"}));
  EXPECT_EQ(definition.memberTypeInfo.binaryTypes.size(), 3);
  EXPECT_EQ(definition.libraryId, 2);
  EXPECT_EQ(definition.classType, ClassMemberObject::UserClassType);
  EXPECT_EQ(definition.objectId, 0);
  EXPECT_EQ(definition.classInfo.objectId, 12);
}

// Keys come back sorted and a second insert replaces the first value. A null pointer still counts
// as a present member. Since the map loses declaration order, that order has to be taken from the
// class info's memberNames.
TEST(Objects, MembersKeepTheLastValueInNameOrder) {
  MappingObject instance;
  instance.members.insert("b", QSharedPointer<StringObject>::create("first"));
  instance.members.insert("a", nullptr);
  instance.members.insert("b", QSharedPointer<StringObject>::create("second"));
  EXPECT_EQ(instance.members.keys(), (QList<QString>{"a", "b"}));
  EXPECT_EQ(qSharedPointerCast<StringObject>(instance.members.value("b"))->value, "second");
}

}  // namespace
