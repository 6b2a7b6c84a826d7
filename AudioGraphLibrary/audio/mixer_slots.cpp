/*
 * Hands out mixer input slots in pairs, scanning from the lowest.
 */
#include "audio/mixer_slots.h"

namespace audio {

std::pair<int, int> MixerSlots::claimPair() {
  int first = -1;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (claimed_[static_cast<std::size_t>(slot)]) continue;
    if (first < 0) {
      first = slot;
      continue;
    }
    // Nothing is marked until a second free slot turns up, so a failed claim changes nothing.
    claimed_[static_cast<std::size_t>(first)] = true;
    claimed_[static_cast<std::size_t>(slot)] = true;
    return {first, slot};
  }
  return {-1, -1};
}

void MixerSlots::release(int slot) {
  if (slot >= 0 && slot < kSlotCount) claimed_[static_cast<std::size_t>(slot)] = false;
}

}  // namespace audio
