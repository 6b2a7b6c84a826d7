/*
 * Checks how MixerSlots hands out pairs of neighbouring slot numbers, takes single slots back and
 * answers (-1, -1) once no pair is left.
 */
#include "audio/mixer_slots.h"

#include <gtest/gtest.h>

namespace {

using audio::MixerSlots;

TEST(MixerSlotsTest, PairsAreTakenLowestFirstAndReusedAfterRelease) {
  MixerSlots slots;
  EXPECT_EQ(slots.claimPair(), std::make_pair(0, 1));
  EXPECT_EQ(slots.claimPair(), std::make_pair(2, 3));
  slots.release(0);
  slots.release(1);
  EXPECT_EQ(slots.claimPair(), std::make_pair(0, 1));
  EXPECT_EQ(slots.claimPair(), std::make_pair(4, 5));
}

TEST(MixerSlotsTest, NinetyPairsFillEveryMixerAndTheNextClaimsNothing) {
  MixerSlots slots;
  std::pair<int, int> last;
  for (int i = 0; i < 90; ++i) last = slots.claimPair();
  EXPECT_EQ(last, std::make_pair(178, 179));
  // Ninety pairs are slots 0 to 179, 20 to a mixer: 178 = 8 * 20 + 18 and 179 = 8 * 20 + 19.
  EXPECT_EQ(MixerSlots::mixerOf(178), 8);
  EXPECT_EQ(MixerSlots::inputOf(179), 19);
  EXPECT_EQ(slots.claimPair(), std::make_pair(-1, -1));
  slots.release(178);
  // One free slot is no pair, and the failed claim leaves it free.
  EXPECT_EQ(slots.claimPair(), std::make_pair(-1, -1));
  EXPECT_FALSE(slots.claimed(178));
}

}  // namespace
