/*
 * Checks the two kinds of decode buffer by appending blocks until they refuse more. A fixed one
 * has its length from the start and pads with zeros; a growing one is as long as what arrived, up
 * to its limit. Both hand their samples over through release().
 */
#include "media/codec/decode_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The released buffer belongs to the caller and is freed with the C allocator.
struct Released {
  float* data;
  ~Released() { std::free(data); }
};

TEST(DecodeTarget, AFixedBufferIsZeroFilledAndCutWhenFull) {
  auto target = media::DecodeTarget::Fixed(5);
  ASSERT_TRUE(target.valid());
  const std::vector<float> values{1, 2, 3, 4};
  EXPECT_TRUE(target.append(values.data(), 2));
  EXPECT_FALSE(target.full());
  // Two of five places are taken, so three of these four values fit and the append reports false.
  EXPECT_FALSE(target.append(values.data(), 4));
  EXPECT_TRUE(target.full());
  EXPECT_EQ(target.length(), 5u);
  const Released out{target.release()};
  EXPECT_EQ(std::vector<float>(out.data, out.data + 5), (std::vector<float>{1, 2, 1, 2, 3}));

  auto padded = media::DecodeTarget::Fixed(4);
  EXPECT_TRUE(padded.append(values.data(), 1));
  const Released tail{padded.release()};
  EXPECT_EQ(std::vector<float>(tail.data, tail.data + 4), (std::vector<float>{1, 0, 0, 0}));
}

// A growing buffer holds exactly what arrived, and refuses what passes its limit.
TEST(DecodeTarget, AGrowingBufferHoldsWhatArrivedUpToItsLimit) {
  const std::vector<float> block(100000, 0.25f);
  auto target = media::DecodeTarget::Growing(250000);
  EXPECT_TRUE(target.append(block.data(), block.size()));
  EXPECT_TRUE(target.append(block.data(), 3));
  EXPECT_EQ(target.length(), 100003u);
  EXPECT_FALSE(target.overflowed());
  EXPECT_TRUE(target.append(block.data(), block.size()));
  // 200003 values are held, so only 49997 of this block fit.
  EXPECT_FALSE(target.append(block.data(), block.size()));
  EXPECT_TRUE(target.overflowed());
  EXPECT_FALSE(target.full());
  EXPECT_EQ(target.length(), 250000u);
  const Released out{target.release()};
  EXPECT_EQ(out.data[249999], 0.25f);
}

}  // namespace
