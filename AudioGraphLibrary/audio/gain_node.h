#pragma once

#include <atomic>

#include "audio/processor_base.h"

namespace audio {

// Scales every channel of the block by one linear gain: the master volume, and the base of the
// tracks' pan and volume nodes.
class GainNode : public ProcessorBase {
 public:
  static constexpr float kMaxVolume = 2.0f;

  const juce::String getName() const override { return "Gain"; }
  // Keeps the rate it was built with.
  void prepareToPlay(double, int) override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  void reset() override {}

  // Stores `volume` limited to [0, 2].
  void setVolume(float volume);
  float volume() const { return volume_.load(std::memory_order_relaxed); }

 private:
  std::atomic<float> volume_{1.0f};
};

}  // namespace audio
