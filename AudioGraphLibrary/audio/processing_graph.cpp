#include "audio/processing_graph.h"

#include "audio/render_workers.h"

namespace audio {

ProcessingGraph::ProcessingGraph() : ahead_(RenderWorkers::HelpersForThisMachine()) {}

void ProcessingGraph::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  ahead_.beginBlock();
  juce::AudioProcessorGraph::processBlock(buffer, midi);
}

}  // namespace audio
