/*
 * Announces each block to the ahead renderer before JUCE's graph processes it, and releases
 * retired chain lists from a timer.
 */
#include "audio/processing_graph.h"

#include "audio/freed_memory.h"
#include "audio/render_workers.h"

namespace audio {

ProcessingGraph::ProcessingGraph() : ahead_(RenderWorkers::HelpersForThisMachine()) {
  startTimer(kRetiredReleaseIntervalMs);
}

// The timer stops before ahead_ is destroyed, since its callback uses it.
ProcessingGraph::~ProcessingGraph() { stopTimer(); }

void ProcessingGraph::timerCallback() {
  if (ahead_.releaseRetired()) ReturnFreedMemory();
}

void ProcessingGraph::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  ahead_.beginBlock();
  juce::AudioProcessorGraph::processBlock(buffer, midi);
}

}  // namespace audio
