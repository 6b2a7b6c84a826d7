/*
 * Plays the decoder's part against the target: asks for room, copies samples into the planes,
 * reports how many were written and finally releases a stereo buffer. A growing target accepts
 * audio up to a limit, a fixed one up to a set count. In both, the frames after the last one taken
 * are silent.
 */
#include "audio/audio/clip_decode_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using audio::ClipDecodeTarget;
using Planes = std::vector<std::vector<float>>;

// `channels` planes of `frames` distinct values each.
Planes Ramp(int channels, int frames) {
  Planes planes(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    // Values start at 1 and lie 100000 apart between planes, so a sample from the wrong plane or
    // frame shows, and none can pass for silence.
    for (int f = 0; f < frames; ++f) planes[c].push_back(static_cast<float>(c * 100000 + f + 1));
  }
  return planes;
}

// Hands `planes` to `target` as the decoder does, at most `chunk` frames at a time: asks for
// room, writes there, says what it wrote. False when the target ended the read.
bool Feed(ClipDecodeTarget& target, const Planes& planes, int chunk) {
  const int frames = static_cast<int>(planes[0].size());
  for (int done = 0; done < frames;) {
    // The target may grant less than was asked, as when 200 frames are left under its limit and
    // 300 are offered; only that many are copied. The planes are fetched after the offer, so they
    // match the room just granted.
    const int room = target.offer(std::min(chunk, frames - done));
    if (room <= 0) return false;
    for (size_t p = 0; p < planes.size(); ++p) {
      std::memcpy(target.planes()[p], planes[p].data() + done, sizeof(float) * room);
    }
    if (!target.take(room)) return false;
    done += room;
  }
  return true;
}

std::vector<float> ChannelOf(const juce::AudioBuffer<float>& buffer, int channel) {
  return {buffer.getReadPointer(channel), buffer.getReadPointer(channel) + buffer.getNumSamples()};
}

std::vector<float> WithSilence(std::vector<float> values, int frames) {
  values.resize(static_cast<size_t>(frames), 0.0f);
  return values;
}

struct ChannelCase {
  int source_channels;
  // The planes heard in the left and right channel; -1 for silence.
  int left;
  int right;
};

class ClipChannelsTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ClipChannelsTest, TheSourceChannelsDecideWhatEachSideHolds) {
  constexpr int kFrames = 5000;
  const Planes planes = Ramp(GetParam().source_channels, kFrames);
  auto target = ClipDecodeTarget::Growing(GetParam().source_channels, 0, 1 << 20);
  ASSERT_TRUE(Feed(target, planes, 1500));
  EXPECT_EQ(target.written(), kFrames);
  const auto buffer = target.release();
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->getNumChannels(), 2);
  const auto expected = [&](int plane) {
    // One frame more than was decoded, because the released buffer ends with a silent one.
    return plane < 0 ? std::vector<float>(kFrames + 1, 0.0f)
                     : WithSilence(planes[static_cast<size_t>(plane)], kFrames + 1);
  };
  EXPECT_EQ(ChannelOf(*buffer, 0), expected(GetParam().left));
  EXPECT_EQ(ChannelOf(*buffer, 1), expected(GetParam().right));
}

// Mono goes to both sides; a source of three channels gives silence of the full length.
INSTANTIATE_TEST_SUITE_P(Sources, ClipChannelsTest,
                         ::testing::Values(ChannelCase{1, 0, 0}, ChannelCase{2, 0, 1},
                                           ChannelCase{3, -1, -1}));

class ClipExpectedLengthTest : public ::testing::TestWithParam<std::int64_t> {};

// Whatever length the container claimed, the buffer holds the frames decoded and one silent
// frame, and keeps no block much larger than that.
TEST_P(ClipExpectedLengthTest, TheBufferFollowsTheFramesDecoded) {
  constexpr int kFrames = 1000;
  const Planes planes = Ramp(2, kFrames);
  auto target = ClipDecodeTarget::Growing(2, GetParam(), 1 << 20);
  ASSERT_TRUE(Feed(target, planes, 300));
  const auto buffer = target.release();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(ChannelOf(*buffer, 1), WithSilence(planes[1], kFrames + 1));
  // Both channels lie in one allocation, so the distance between their starts shows the space kept
  // for each: at most 2002 frames, even when 100000 were claimed.
  EXPECT_LE(buffer->getReadPointer(1) - buffer->getReadPointer(0), 2 * (kFrames + 1));
}

INSTANTIATE_TEST_SUITE_P(Claims, ClipExpectedLengthTest, ::testing::Values(0, 10, 1000, 100000));

TEST(ClipDecodeTarget, AGrowingBufferRefusesAudioPastItsLimit) {
  // Chunks of 300 fill 300 and then 200 frames, and there the read ends.
  auto target = ClipDecodeTarget::Growing(2, 0, 500);
  EXPECT_FALSE(Feed(target, Ramp(2, 1000), 300));
  EXPECT_TRUE(target.overflowed());
  EXPECT_EQ(target.written(), 500);
}

TEST(ClipDecodeTarget, AFixedBufferTakesItsCountAndIsSilentAfter) {
  const Planes planes = Ramp(2, 8);
  // Six frames of audio go into a buffer of ten. Feed returns false after 4 + 2 frames, which here
  // means enough, not too much: full is set and overflowed is not.
  auto target = ClipDecodeTarget::Fixed(2, 10, 6);
  EXPECT_FALSE(target.full());
  EXPECT_FALSE(Feed(target, planes, 4));
  EXPECT_TRUE(target.full());
  EXPECT_FALSE(target.overflowed());
  const auto buffer = target.release();
  ASSERT_NE(buffer, nullptr);
  std::vector<float> left(planes[0].begin(), planes[0].begin() + 6);
  EXPECT_EQ(ChannelOf(*buffer, 0), WithSilence(left, 10));
}

}  // namespace
