#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "audio/ahead_renderer.h"

namespace audio {

// The engine's processing graph: JUCE's graph, whose singing chains render side by side (see
// AheadRenderer). Made and destroyed on the engine's message thread, where a timer frees the
// chain lists the processing thread has given up and hands the memory back: after a close such
// a list holds every node of the closed song, with its sung audio, until the next track is
// added or removed.
class ProcessingGraph : public juce::AudioProcessorGraph, private juce::Timer {
 public:
  static constexpr int kRetiredReleaseIntervalMs = 200;

  ProcessingGraph();
  ~ProcessingGraph() override;

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  using juce::AudioProcessorGraph::processBlock;

  AheadRenderer& aheadRenderer() { return ahead_; }

 private:
  void timerCallback() override;

  AheadRenderer ahead_;
};

}  // namespace audio
