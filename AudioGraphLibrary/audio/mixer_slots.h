#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace audio {

// Which inputs of the track mixers carry a track. Slot s is input s % 20 of track mixer
// s / 20; a track holds the two lowest free slots, so it always gets an even left slot and
// the odd one after it on the same mixer.
class MixerSlots {
 public:
  static constexpr int kSlotCount = 180;
  static constexpr int kInputsPerMixer = 20;

  static int mixerOf(int slot) { return slot / kInputsPerMixer; }
  static int inputOf(int slot) { return slot % kInputsPerMixer; }

  // Claims the two lowest free slots; (-1, -1) and nothing claimed when fewer are free.
  std::pair<int, int> claimPair();
  void release(int slot);
  bool claimed(int slot) const { return claimed_[static_cast<std::size_t>(slot)]; }

 private:
  std::array<bool, kSlotCount> claimed_{};
};

}  // namespace audio
