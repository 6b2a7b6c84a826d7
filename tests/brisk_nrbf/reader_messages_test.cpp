/*
 * Pins the status and the exact text of the reader's diagnostics. Each case is a small stream with
 * one defect, run through readStream, and the whole message list is compared, including its order.
 * "start from" gives the offset of the record and "at" the offset reached when it failed. When a
 * nested record fails, its message comes first and the enclosing records follow from the inside
 * out. The plain tests cover what the registry keeps after a failure and a second read on the same
 * reader.
 */
#include <gtest/gtest.h>

#include "brisk/nrbf_reader.h"
#include "nrbf_test_support.h"
#include "stream_builder.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

// Every diagnostic of the reader, each from a stream built by hand.
struct MessageCase {
  const char* name;
  QByteArray data;
  NrbfReader::Status status;
  // The complete list, so an additional message fails the case as well as a missing one.
  QStringList messages;
};

// Prints the case by name in failure output instead of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ReaderMessagesTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ReaderMessagesTest, ReportsTheFailureAndItsPosition) {
  const MessageCase& c = GetParam();
  const ReadResult result = readStream(c.data);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.messages, c.messages);
}

// Nine bytes long, so a record placed after the 17-byte header and this library starts at 0x1A.
const QByteArray kLibrary = library(2, "Lib");

// The offsets follow from the record sizes. In UndefinedLibrary the class record takes 24 bytes up
// to its library id, so 0x11 + 24 = 0x29: it fails before a member value is read. In
// PrimitiveArrayCutShort 0x1B lies right behind the type byte, as the 4 bytes left cannot hold
// three Int32 values and none is consumed. In ObjectArrayCutShort the data ends at 0x1F;
// QDataStream yields 0 past the end, which is the header's record type, hence the message about a
// second header.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReaderMessagesTest,
    testing::Values(
        MessageCase{"Empty",
                    {},
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Read SerializedStreamHeader error at 0x0, start from 0x0"}},
        MessageCase{"SecondHeader",
                    header() + header(),
                    NrbfReader::MultipleHeader,
                    {"NrbfReader: Multiple stream header, start from 0x11"}},
        MessageCase{
            "MethodCall",
            header() + bytes({21}) + i32(0) + bytes({18}) + str("M") + bytes({18}) + str("T"),
            NrbfReader::Unsupported,
            {"NrbfReader: BinaryMethodCall not implemented, start from 0x11"}},
        MessageCase{"MethodReturn",
                    header() + bytes({22}) + i32(0),
                    NrbfReader::Unsupported,
                    {"NrbfReader: BinaryMethodReturn not implemented, start from 0x11"}},
        MessageCase{"UnknownRecord",
                    header() + bytes({18}),
                    NrbfReader::Unsupported,
                    {"NrbfReader: Unknown record type 18, start from 0x11"}},
        MessageCase{
            "UntypedMember",
            header() + kLibrary + bytes({3}) + classInfo(1, "Demo.Bag", {"a", "b"}) + i32(2),
            NrbfReader::ReadFailed,
            {"NrbfReader: Unsupported untyped member: Demo.Bag",
             "NrbfReader: Read ClassWithMembers error at 0x34, start from 0x1A"}},
        MessageCase{"UndefinedLibrary",
                    header() + userClass(1, "Demo.A", {primitiveMember("x", 8)}, 7) + i32(1),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Undefined class library id 7",
                     "NrbfReader: Read ClassWithMembersAndTypes error at 0x29, start from 0x11"}},
        MessageCase{"MembersCutShort",
                    header() + kLibrary + userClass(1, "Demo.A", {primitiveMember("x", 8)}, 2) +
                        bytes({1, 2}),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Read class members failed",
                     "NrbfReader: Read ClassWithMembersAndTypes error at 0x34, start from 0x1A"}},
        MessageCase{"UndefinedClassReference",
                    header() + classWithId(2, 9),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Undefined class reference id 9",
                     "NrbfReader: Read ClassWithId error at 0x1A, start from 0x11"}},
        MessageCase{"PrimitiveArrayCutShort",
                    header() + bytes({15}) + i32(1) + i32(3) + bytes({8}) + i32(1),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Read primitive array failed",
                     "NrbfReader: Read ArraySinglePrimitive error at 0x1B, start from 0x11"}},
        MessageCase{"StringArrayWithBadElement",
                    header() + arraySingle(17, 1, 2) + objectString(2, "a") + bytes({19}),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Unknown record type 19, start from 0x21",
                     "NrbfReader: Read string array failed",
                     "NrbfReader: Read ArraySingleString error at 0x22, start from 0x11"}},
        MessageCase{"ObjectArrayCutShort",
                    header() + arraySingle(16, 1, 2) + reference(5),
                    NrbfReader::ReadFailed,
                    {"NrbfReader: Multiple stream header, start from 0x1F",
                     "NrbfReader: Read object array failed",
                     "NrbfReader: Read ArraySingleObject error at 0x1F, start from 0x11"}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(ReaderMessages, NestedFailureFailsEveryRecordAroundIt) {
  // The inner string array ends in an unknown record: Unsupported inside, ReadFailed outside.
  const ReadResult result =
      readStream(header() + arraySingle(16, 1, 1) + arraySingle(17, 2, 1) + bytes({20}));
  // The caller sees the outermost status, so the specific reason survives only in the messages.
  EXPECT_EQ(result.status, NrbfReader::ReadFailed);
  EXPECT_EQ(result.messages,
            (QStringList{"NrbfReader: Unknown record type 20, start from 0x23",
                         "NrbfReader: Read string array failed",
                         "NrbfReader: Read ArraySingleString error at 0x24, start from 0x1A",
                         "NrbfReader: Read object array failed",
                         "NrbfReader: Read ArraySingleObject error at 0x24, start from 0x11"}));
}

TEST(ReaderMessages, MissingMessageEndStopsAtTheNextHeader) {
  // Nothing follows the string, so the next record type is read past the end as 0 and taken for a
  // header.
  const ReadResult result = readStream(header() + objectString(1, "root"));
  EXPECT_EQ(result.status, NrbfReader::MultipleHeader);
  // What was read before the failure stays in the registry.
  EXPECT_EQ(result.registry.objects.size(), 1);
}

TEST(ReaderMessages, SecondHeaderKeepsTheFirst) {
  const ReadResult result = readStream(header(1) + header(7));
  // Fatal, as the next line dereferences the header.
  ASSERT_FALSE(result.registry.header.isNull());
  EXPECT_EQ(result.registry.header->rootId, 1);
}

TEST(ReaderMessages, ReadingAgainStartsOverAtTheCurrentPosition) {
  // Two complete streams back to back in one device, told apart by their root ids 1 and 2.
  const QByteArray data = header(1) + messageEnd() + header(2) + messageEnd();
  QDataStream stream(data);
  stream.setByteOrder(QDataStream::LittleEndian);
  NrbfReader reader(&stream);
  // The first read must stop right behind its end marker; if it consumed more, the second would
  // not begin at its header.
  EXPECT_EQ(reader.read().header->rootId, 1);
  EXPECT_EQ(reader.status(), NrbfReader::End);
  // The second read starts with a fresh state. Had the first header been kept, this one would be
  // refused as a duplicate.
  EXPECT_EQ(reader.read().header->rootId, 2);
  EXPECT_EQ(reader.status(), NrbfReader::End);
}

}  // namespace
