#include "audio/processing_graph.h"

#include <algorithm>
#include <thread>

namespace audio {

namespace {
// Helpers besides the audio thread: enough to split a song's reverbs, few enough that waking
// them stays cheap, and one core left for the rest of the program.
constexpr int kMostRenderHelpers = 3;

int renderHelpers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 2, 0, kMostRenderHelpers);
}
}  // namespace

ProcessingGraph::ProcessingGraph() : ahead_(renderHelpers()) {}

void ProcessingGraph::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  ahead_.beginBlock();
  juce::AudioProcessorGraph::processBlock(buffer, midi);
}

}  // namespace audio
