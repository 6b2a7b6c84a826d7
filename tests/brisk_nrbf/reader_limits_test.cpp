/*
 * Feeds the reader counts, lengths and nesting depths that a stream can name but not back with
 * data, and checks where it gives up. The parameterized cases go through readStream and must end
 * in ReadFailed with a given first message. The plain tests below stay just inside the same limits
 * and must succeed, so the pair brackets each limit.
 */
#include <gtest/gtest.h>

#include "brisk/nrbf_reader.h"
#include "nrbf_test_support.h"
#include "stream_builder.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

// Corrupt counts and deep nesting end in a failed read with a message, never in an
// allocation the data cannot back or in a stack overflow.
struct LimitCase {
  const char* name;
  QByteArray data;
  // Just the first message is compared; the records around the failing one add further messages of
  // their own.
  QString firstMessage;
};

// Prints the case by name; otherwise GoogleTest would dump the raw content of the struct on
// failure.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class ReaderLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ReaderLimitsTest, FailsTheReadWithAMessage) {
  const LimitCase& c = GetParam();
  const ReadResult result = readStream(c.data);
  EXPECT_EQ(result.status, NrbfReader::ReadFailed);
  // Fatal, because first() below needs a list that is not empty.
  ASSERT_FALSE(result.messages.isEmpty());
  EXPECT_EQ(result.messages.first(), c.firstMessage);
}

// Each array has one slot, filled by the next array, and the innermost holds a null. The reader
// thus has to recurse once per level.
QByteArray deepArrays(int depth) {
  QByteArray out = header();
  for (int level = 0; level < depth; ++level) out += arraySingle(16, level + 1, 1);
  return out + nulls(1) + messageEnd();
}

// Puts arrays side by side, each filled by a null run, so a few bytes ask for count * length slots
// without any nesting.
QByteArray sparseArrays(int count, int length) {
  QByteArray out = header();
  for (int index = 0; index < count; ++index)
    out += arraySingle(16, index + 1, length) + nulls(length);
  return out + messageEnd();
}

// 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits, so the product needs a wider type or a
// check. Five arrays of 250,000 slots ask for 1,250,000 together, though each alone would pass:
// the budget covers the whole read. Array records take 9 bytes here, so 0x491 = 17 + 128 * 9 is
// the start of the 129th level. In the last two cases the reported position is the end of the
// data.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReaderLimitsTest,
    testing::Values(
        LimitCase{"HugePrimitiveArray",
                  header() + bytes({15}) + i32(1) + i32(0x7FFFFFFF) + bytes({9}),
                  "NrbfReader: Read primitive array failed"},
        LimitCase{"HugeObjectArray", header() + arraySingle(16, 1, 0x7FFFFFFF) + nulls(0x7FFFFFFF),
                  "NrbfReader: Array too large"},
        LimitCase{"HugeStringArray", header() + arraySingle(17, 1, 0x7FFFFFFF),
                  "NrbfReader: Array too large"},
        LimitCase{"NegativeObjectArray", header() + arraySingle(16, 1, -1),
                  "NrbfReader: Read object array failed"},
        LimitCase{"LengthProductOverflows",
                  header() + bytes({7}) + i32(1) + bytes({2}) + i32(2) + i32(0x10000) +
                      i32(0x10000) + bytes({2}) + messageEnd(),
                  "NrbfReader: Array too large"},
        LimitCase{"SparseArraysBeyondTheBudget", sparseArrays(5, 250000),
                  "NrbfReader: Array too large"},
        LimitCase{"NestingTooDeep", deepArrays(1000),
                  "NrbfReader: Records nested too deeply, start from 0x491"},
        LimitCase{"HugeMemberCount",
                  header() + bytes({4}) + i32(1) + str("Demo.A") + i32(0x7FFFFFFF) + str("a"),
                  "NrbfReader: Read SystemClassWithMembersAndTypes error at 0x23, start from 0x11"},
        LimitCase{"HugeRank",
                  header() + bytes({7}) + i32(1) + bytes({0}) + i32(0x7FFFFFFF) + i32(1),
                  "NrbfReader: Read BinaryArray error at 0x1F, start from 0x11"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A depth of 100 stays below the 128 levels that the deep case above gets through before it fails.
TEST(ReaderLimits, NestingBelowTheLimitReads) {
  const ReadResult result = readStream(deepArrays(100));
  EXPECT_EQ(result.status, NrbfReader::End);
  EXPECT_EQ(result.registry.objects.size(), 100);
}

// Four arrays make exactly 1,000,000 slots, which must still fit.
TEST(ReaderLimits, SparseArraysWithinTheBudgetRead) {
  const ReadResult result = readStream(sparseArrays(4, 250000));
  EXPECT_EQ(result.status, NrbfReader::End);
}

TEST(ReaderLimits, NegativeNullRunNeverMovesTheIndexBack) {
  // Keeps the type byte of a null run with a 32-bit count and puts -5 in place of the count. Added
  // to the index unchecked, it would lead from slot 1 to -4; instead "b" lands in slot 1.
  const QByteArray data = header() + arraySingle(17, 1, 2) + objectString(2, "a") +
                          nulls(300).left(1) + i32(-5) + objectString(3, "b") + messageEnd();
  const ReadResult result = readStream(data);
  ASSERT_EQ(result.status, NrbfReader::End);
  const auto list = qSharedPointerCast<StringListObject>(result.registry.objects.value(1));
  EXPECT_EQ(list->values, (QList<QString>{"a", "b"}));
}

}  // namespace
