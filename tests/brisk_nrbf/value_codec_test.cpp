/*
 * Tests how primitive values, strings and arrays of primitives are turned into bytes and back. The
 * lower layer is Parser's length prefix, string, character and type code functions; PrimitiveValue
 * and PrimitiveValueArray are tested above it. Many cases check three separate things after a
 * failure: the return value, the stream status, and that the target kept its earlier content.
 * Streams that read multi-byte integers back are set to little-endian first.
 */
#include <gtest/gtest.h>

#include "brisk/parser.h"
#include "brisk/primitive_value.h"
#include "brisk/primitive_value_array.h"
#include "nrbf_test_support.h"

using namespace Brisk;
using nrbf_test::encode;
using nrbf_test::hex;

namespace {

struct PrefixCase {
  unsigned int length;
  const char* wire;
};

class LengthPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(LengthPrefixTest, WritesAndReadsBackTheSameBytes) {
  const PrefixCase& c = GetParam();
  const QByteArray written = encode(
      [&](QDataStream& stream) { EXPECT_TRUE(Parser::writeLengthPrefix(c.length, stream)); });
  EXPECT_EQ(written, hex(c.wire));

  QDataStream in(written);
  unsigned int read = 0;
  EXPECT_TRUE(Parser::readLengthPrefix(read, in));
  EXPECT_EQ(read, c.length);
  EXPECT_TRUE(in.atEnd());
}

// Each byte carries seven bits, lowest first, with the top bit set when more follow. 300 is 2 *
// 128 + 44, so it becomes 2C with the top bit (AC) and then 02. The cases sit on the edges: 127
// and 128 switch from one to two bytes, 2^21 - 1 is the largest three-byte value, and 0x7FFFFFFF
// is the largest length allowed.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthPrefixTest,
                         testing::Values(PrefixCase{0, "00"}, PrefixCase{127, "7F"},
                                         PrefixCase{128, "8001"}, PrefixCase{300, "AC02"},
                                         PrefixCase{(1U << 21) - 1, "FFFF7F"},
                                         PrefixCase{0x7FFFFFFFU, "FFFFFFFF07"}));

// Four bytes supply 28 bits, so a fifth byte of 08 would set bit 31 and exceed the largest length.
// The data was readable, so the status stays Ok and callers must check the return value.
TEST(LengthPrefix, FifthByteOfEightOrMoreFailsWithStatusOk) {
  QDataStream in(hex("8080808008"));
  unsigned int length = 0;
  EXPECT_FALSE(Parser::readLengthPrefix(length, in));
  EXPECT_EQ(in.status(), QDataStream::Ok);
}

// 80 announces another byte that never comes. Unlike the oversized prefix, this one is reported
// through the stream status.
TEST(LengthPrefix, CutShortFailsWithReadPastEnd) {
  QDataStream in(hex("80"));
  unsigned int length = 0;
  EXPECT_FALSE(Parser::readLengthPrefix(length, in));
  EXPECT_EQ(in.status(), QDataStream::ReadPastEnd);
}

// The check has to come before the first byte is written, or a refused length would leave a broken
// prefix in the stream.
TEST(LengthPrefix, ValueWithBitThirtyOneIsRefusedAndNothingWritten) {
  const QByteArray written = encode(
      [](QDataStream& stream) { EXPECT_FALSE(Parser::writeLengthPrefix(0x80000000U, stream)); });
  EXPECT_TRUE(written.isEmpty());
}

// The text is 8 UTF-16 units but 14 bytes in UTF-8, so confusing the two counts would break the
// second read. The null string is written like an empty one and reads back as empty but not null:
// a null string cannot be told apart on this level.
TEST(StringCodec, RoundTripsUtf8AndEmptyStringIsOneZeroByte) {
  const QString text = QString::fromUtf8("Grüße 你好");
  const QByteArray written = encode([&](QDataStream& stream) {
    EXPECT_TRUE(Parser::writeString(text, stream));
    EXPECT_TRUE(Parser::writeString(QString(), stream));
  });
  EXPECT_EQ(written.back(), '\0');

  QDataStream in(written);
  QString first, second;
  EXPECT_TRUE(Parser::readString(first, in));
  EXPECT_TRUE(Parser::readString(second, in));
  EXPECT_EQ(first, text);
  EXPECT_TRUE(second.isEmpty());
  EXPECT_FALSE(second.isNull());
}

// The prefix promises 10 bytes and 9 follow. This counts as corrupt data, not as reading past the
// end, and the target is not touched.
TEST(StringCodec, LengthBeyondTheDataFailsCorruptAndKeepsTheTarget) {
  QDataStream in(hex("0A") + QByteArray(9, 'x'));
  QString target = QStringLiteral("kept");
  EXPECT_FALSE(Parser::readString(target, in));
  EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
  EXPECT_EQ(target, QStringLiteral("kept"));
}

// The four bytes encode U+1F600, which needs the surrogate pair D83D DE00 in UTF-16. One QChar
// holds just the first half, yet all four bytes must be consumed so that the next field starts in
// the right place.
TEST(CharCodec, WritesUtf8AndReadsTheFirstUnitOfAFourByteSequence) {
  EXPECT_EQ(encode([](QDataStream& s) { Parser::writeUtf8Char(QChar(0xE9), s); }), hex("C3A9"));

  QDataStream in(hex("F09F9880"));
  QChar value;
  EXPECT_TRUE(Parser::readUtf8Char(value, in));
  EXPECT_EQ(value.unicode(), 0xD83D);
  EXPECT_EQ(in.device()->pos(), 4);
}

// The kind is in the top two bits and the ticks in the lower 62. In the first value the top bits
// are 3, which is reported as kind 0. In the second, kind 1 is followed by 62 one bits, which sign
// extension turns into -1.
TEST(DateTimeValue, SplitsKindAndSignExtendedTicks) {
  const DateTime both(0xC000000000000005ULL);
  EXPECT_EQ(both.kind(), 0);
  EXPECT_EQ(both.ticks(), 5);
  const DateTime negative((1ULL << 62) | ((1ULL << 62) - 1));
  EXPECT_EQ(negative.kind(), 1);
  EXPECT_EQ(negative.ticks(), -1);
  // The text form shows the whole raw 64-bit number with the kind bits included, here 2^63 - 1,
  // and not the ticks.
  EXPECT_EQ(PrimitiveValue(negative).asString(), QString::number((1ULL << 63) - 1));
}

// An accessor of another type returns its default even where the number would fit, so 0 from
// toInt64 does not mean the value is zero. asString converts whatever is stored, while toString
// answers for String values and is null here.
TEST(PrimitiveValueTest, AccessorsAnswerOnlyTheirOwnType) {
  const PrimitiveValue value(5ULL);
  EXPECT_EQ(value.toUInt64(), 5U);
  EXPECT_EQ(value.toInt64(), 0);
  EXPECT_EQ(value.asString(), QStringLiteral("5"));
  EXPECT_TRUE(value.toString().isNull());
}

// Any nonzero byte may stand for true. Reducing 02 to 01 would keep the meaning but break a
// byte-for-byte rewrite of the stream.
TEST(PrimitiveValueTest, BooleanKeepsItsStoredByte) {
  EXPECT_EQ(PrimitiveValue(true).asString(), QStringLiteral("true"));
  QDataStream in(hex("02"));
  PrimitiveValue value;
  ASSERT_TRUE(value.read(in, PrimitiveTypeEnumeration::Boolean));
  EXPECT_EQ(value.asString(), QStringLiteral("true"));
  EXPECT_EQ(encode([&](QDataStream& s) { value.write(s); }), hex("02"));
}

// Different doubles can therefore share one text, so asString is unsuitable for comparing or
// storing exact values.
TEST(PrimitiveValueTest, FloatingTextHasSixSignificantDigits) {
  EXPECT_EQ(PrimitiveValue(1234567.0).asString(), QStringLiteral("1.23457e+06"));
  EXPECT_EQ(PrimitiveValue(0.5f).asString(), QStringLiteral("0.5"));
}

// Reading fails without moving the stream, which is why the array read can use the same stream
// afterwards. Writing differs: it succeeds and adds no bytes.
TEST(PrimitiveValueTest, TypesWithoutValuesReadNothingAndWriteNothing) {
  for (PrimitiveTypeEnumeration type :
       {PrimitiveTypeEnumeration::Unused, PrimitiveTypeEnumeration::Null}) {
    QDataStream in(hex("01020304"));
    PrimitiveValue value;
    EXPECT_FALSE(value.read(in, type));
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(in.device()->pos(), 0);
    PrimitiveValueArray array;
    EXPECT_FALSE(array.read(in, 2, type));
    EXPECT_EQ(in.device()->pos(), 0);
    EXPECT_TRUE(
        encode([&](QDataStream& s) { EXPECT_TRUE(PrimitiveValue(type).write(s)); }).isEmpty());
  }
}

// The values follow each other without separators, so one wrong width would shift those after it.
// Several numbers lie outside the range of the narrower or signed neighbour type, such as 200 for
// a signed byte, 65000 for a short and 18000000000000000000 for a signed 64-bit integer, so a
// mixed-up type shows in the text.
TEST(PrimitiveValueTest, EveryTypeRoundTripsWithItsTypeByte) {
  const QList<PrimitiveValue> values = {PrimitiveValue(true),
                                        PrimitiveValue(static_cast<unsigned char>(200)),
                                        PrimitiveValue(QChar(0x4F60)),
                                        PrimitiveValue(Decimal(QStringLiteral("-12.50"))),
                                        PrimitiveValue(-2.5),
                                        PrimitiveValue(static_cast<short>(-300)),
                                        PrimitiveValue(-70000),
                                        PrimitiveValue(-5000000000LL),
                                        PrimitiveValue(static_cast<signed char>(-7)),
                                        PrimitiveValue(1.25f),
                                        PrimitiveValue(TimeSpan(-42)),
                                        PrimitiveValue(DateTime(0x4000000000000123ULL)),
                                        PrimitiveValue(static_cast<unsigned short>(65000)),
                                        PrimitiveValue(4000000000U),
                                        PrimitiveValue(18000000000000000000ULL),
                                        PrimitiveValue(QStringLiteral("text"))};
  const QByteArray written = encode([&](QDataStream& stream) {
    for (const PrimitiveValue& value : values) EXPECT_TRUE(value.writeWithType(stream));
  });
  QDataStream in(written);
  in.setByteOrder(QDataStream::LittleEndian);
  for (const PrimitiveValue& expected : values) {
    PrimitiveValue read;
    ASSERT_TRUE(read.read(in));
    EXPECT_EQ(read.type(), expected.type());
    EXPECT_EQ(read.asString(), expected.asString());
  }
  EXPECT_TRUE(in.atEnd());
}

// QDataStream writes a float as eight bytes under DoublePrecision, so the codec must not depend on
// that setting. The streams also keep their default big-endian order, yet 0.75 (3F400000) must
// appear as 0000403F: a Single is little-endian whatever the stream says.
TEST(PrimitiveValueTest, SingleTakesFourBytesWhateverThePrecision) {
  for (auto precision : {QDataStream::SinglePrecision, QDataStream::DoublePrecision}) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setFloatingPointPrecision(precision);
    PrimitiveValue(0.75f).write(stream);
    EXPECT_EQ(out, hex("0000403F"));
    QDataStream in(out);
    in.setFloatingPointPrecision(precision);
    PrimitiveValue read;
    ASSERT_TRUE(read.read(in, PrimitiveTypeEnumeration::Single));
    EXPECT_EQ(read.toSingle(), 0.75f);
  }
}

// Writing through data() has to detach first; otherwise the change to one copy would appear in the
// other.
TEST(PrimitiveValueTest, CopiesShareUntilOneChanges) {
  PrimitiveValue first(QStringLiteral("one"));
  const PrimitiveValue second = first;
  *static_cast<QString*>(first.data()) = QStringLiteral("two");
  EXPECT_EQ(first.toString(), QStringLiteral("two"));
  EXPECT_EQ(second.toString(), QStringLiteral("one"));
}

// The stream is empty, so a zero count must succeed without reading. The type is still recorded,
// which keeps an empty array of Int32 distinct from an empty array of Byte. The two types without
// values are skipped because reading them fails.
TEST(PrimitiveValueArrayTest, ZeroElementsOfEveryValuedTypeGiveAnEmptyArray) {
  for (int code = 1; code <= 18; ++code) {
    const auto type = static_cast<PrimitiveTypeEnumeration>(code);
    if (type == PrimitiveTypeEnumeration::Unused || type == PrimitiveTypeEnumeration::Null)
      continue;
    QDataStream in(QByteArray{});
    PrimitiveValueArray array;
    EXPECT_TRUE(array.read(in, 0, type)) << code;
    EXPECT_EQ(array.type(), type);
    EXPECT_EQ(array.size(), 0);
  }
}

// A QByteArray can hold signed or unsigned bytes and nothing else, so asking for Int32 falls back
// to Byte. As SByte, FF reads as -1. In the other direction, a list of integers is not
// reinterpreted as raw bytes but gives an empty array.
TEST(PrimitiveValueArrayTest, ByteArraysAreByteUnlessSByte) {
  const QByteArray raw = hex("01FF");
  EXPECT_EQ(PrimitiveValueArray(raw, PrimitiveTypeEnumeration::Int32).type(),
            PrimitiveTypeEnumeration::Byte);
  EXPECT_EQ(PrimitiveValueArray(raw, PrimitiveTypeEnumeration::SByte).toSByteList(),
            (QList<signed char>{1, -1}));
  EXPECT_EQ(PrimitiveValueArray(raw, PrimitiveTypeEnumeration::Byte).toByteArray(), raw);
  EXPECT_TRUE(PrimitiveValueArray(QList<int>{1, 2}).toByteArray().isEmpty());
}

// The count is never on the wire, so the reader passes 2 both times. The singles were written
// without a type byte and need the type as well, while the strings carry theirs.
TEST(PrimitiveValueArrayTest, ListsRoundTripThroughTheWire) {
  const PrimitiveValueArray singles(QList<float>{0.5f, -1.0f});
  const PrimitiveValueArray strings(QList<QString>{QStringLiteral("a"), QString::fromUtf8("é")});
  const QByteArray written = encode([&](QDataStream& stream) {
    EXPECT_TRUE(singles.write(stream));
    EXPECT_TRUE(strings.writeWithType(stream));
  });
  QDataStream in(written);
  in.setByteOrder(QDataStream::LittleEndian);
  PrimitiveValueArray readSingles, readStrings;
  ASSERT_TRUE(readSingles.read(in, 2, PrimitiveTypeEnumeration::Single));
  ASSERT_TRUE(readStrings.read(in, 2));
  EXPECT_EQ(readSingles.toSingleList(), singles.toSingleList());
  EXPECT_EQ(readStrings.toStringList(), strings.toStringList());
  EXPECT_EQ(readSingles.asStringList(), (QStringList{"0.5", "-1"}));
}

// 0x7FFFFFFF Int64 elements would take about 16 GiB, while eight bytes are present. The count
// comes from input, so it has to be checked against the remaining data before memory is reserved;
// that byte size does not fit in 32 bits.
TEST(PrimitiveValueArrayTest, CountBeyondTheDataFailsBeforeAllocating) {
  QDataStream in(hex("0102030405060708"));
  PrimitiveValueArray array(QList<int>{9});
  EXPECT_FALSE(array.read(in, 0x7FFFFFFF, PrimitiveTypeEnumeration::Int64));
  EXPECT_EQ(in.status(), QDataStream::ReadPastEnd);
  EXPECT_EQ(array.toInt32List(), QList<int>{9});
  QDataStream negative(hex("01"));
  EXPECT_FALSE(array.read(negative, -1, PrimitiveTypeEnumeration::Byte));
}

// Two Int32 need eight bytes and there are five. The first element is complete, but it must not
// show up in the array.
TEST(PrimitiveValueArrayTest, FailedReadKeepsThePreviousContent) {
  QDataStream in(hex("0100000002"));
  in.setByteOrder(QDataStream::LittleEndian);
  PrimitiveValueArray array(QList<short>{7});
  EXPECT_FALSE(array.read(in, 2, PrimitiveTypeEnumeration::Int32));
  EXPECT_EQ(array.toInt16List(), QList<short>{7});
}

// A rejected code leaves the target unchanged. 17 is accepted as a code although Null has no value
// to read, so a successful type read does not promise that a value read will succeed.
TEST(PrimitiveTypeCodec, AcceptsOneToEighteenAndNamesTheRest) {
  for (int code : {0, 19, 200}) {
    QDataStream in(nrbf_test::bytes({code}));
    PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::Int32;
    EXPECT_FALSE(Parser::readPrimitiveTypeEnum(type, in));
    EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
    EXPECT_EQ(type, PrimitiveTypeEnumeration::Int32);
  }
  QDataStream in(nrbf_test::bytes({17}));
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
  EXPECT_TRUE(Parser::readPrimitiveTypeEnum(type, in));
  EXPECT_EQ(Parser::strPrimitiveTypeEnum(type), QStringLiteral("Null"));
  EXPECT_EQ(Parser::strPrimitiveTypeEnum(static_cast<PrimitiveTypeEnumeration>(19)),
            QStringLiteral("Unknown type 19"));
}

}  // namespace
