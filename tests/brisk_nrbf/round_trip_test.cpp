/*
 * Checks reading and writing against each other on sample streams: bytes are read into a registry
 * and the registry is written out again. The parameterized test demands the original bytes back,
 * while the last test settles for a stable result after one rewrite.
 */
#include <gtest/gtest.h>

#include "nrbf_test_support.h"

using namespace Brisk;
using namespace nrbf_test;

namespace {

// Streams of the independent encoder read into a graph and write back byte for byte.
class RoundTripTest : public testing::TestWithParam<const char*> {};

TEST_P(RoundTripTest, BytesGraphBytesAreEqual) {
  const QByteArray original = golden(GetParam());
  ASSERT_FALSE(original.isEmpty());
  const ReadResult read = readStream(original);
  ASSERT_EQ(read.status, NrbfReader::End) << read.messages.join('\n').toStdString();
  EXPECT_TRUE(read.messages.isEmpty());
  const WriteResult write = writeRegistry(read.registry);
  ASSERT_TRUE(write.ok) << write.messages.join('\n').toStdString();
  // Comparing spaced hex text makes a mismatch print as legible bytes.
  EXPECT_EQ(write.bytes.toHex(' ').toStdString(), original.toHex(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Golden, RoundTripTest,
                         testing::Values("song.bin", "strings.bin", "null_runs.bin",
                                         "rectangular.bin", "system_class_array.bin"));

// The rewritten bytes are not compared with the sample. Instead the libraries must survive, and
// writing the second graph must repeat the first output exactly.
TEST(RoundTrip, LibraryInMemberPositionReadsBackToTheSameGraph) {
  const ReadResult first = readStream(golden("library_in_member.bin"));
  ASSERT_EQ(first.status, NrbfReader::End);
  const WriteResult write = writeRegistry(first.registry);
  ASSERT_TRUE(write.ok);
  const ReadResult second = readStream(write.bytes);
  ASSERT_EQ(second.status, NrbfReader::End);
  EXPECT_EQ(second.registry.libraries, first.registry.libraries);
  EXPECT_EQ(writeRegistry(second.registry).bytes, write.bytes);
}

}  // namespace
