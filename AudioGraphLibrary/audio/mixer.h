#pragma once

#include "audio/processor_base.h"

namespace audio {

// Sums twenty inputs to stereo: even inputs into the left output (channel 0), odd ones into the
// right (channel 1). Inputs 0 and 1 are the outputs themselves.
class Mixer : public ProcessorBase {
 public:
  static constexpr int kInputs = 20;

  Mixer();

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
};

}  // namespace audio
