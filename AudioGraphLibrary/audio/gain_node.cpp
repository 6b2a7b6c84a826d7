/*
 * Applies the volume, read once per block, so a change from another thread never splits a block.
 */
#include "audio/gain_node.h"

#include <algorithm>

namespace audio {

void GainNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // JUCE's applyGain skips a buffer flagged as clear, so the flag is dropped first.
  buffer.setNotClear();
  buffer.applyGain(volume());
}

void GainNode::setVolume(float volume) {
  volume_.store(std::clamp(volume, 0.0f, kMaxVolume), std::memory_order_relaxed);
}

}  // namespace audio
