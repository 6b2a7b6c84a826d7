#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "audio/ahead_renderer.h"

namespace audio {

// The engine's processing graph: JUCE's graph, whose singing chains render side by side (see
// AheadRenderer).
class ProcessingGraph : public juce::AudioProcessorGraph {
 public:
  ProcessingGraph();

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  using juce::AudioProcessorGraph::processBlock;

  AheadRenderer& aheadRenderer() { return ahead_; }

 private:
  AheadRenderer ahead_;
};

}  // namespace audio
