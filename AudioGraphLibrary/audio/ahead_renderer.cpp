#include "audio/ahead_renderer.h"

#include <algorithm>

#include "audio/AISingerNode.h"
#include "audio/preset_reverb_node.h"

namespace audio {

AheadRenderer::AheadRenderer(int workers) : workers_(workers) {}

void AheadRenderer::add(juce::AudioProcessorGraph::Node::Ptr source,
                        juce::AudioProcessorGraph::Node::Ptr reverb) {
  auto* sourceNode = dynamic_cast<AISingerNode*>(source->getProcessor());
  auto* reverbNode = dynamic_cast<PresetReverbNode*>(reverb->getProcessor());
  if (sourceNode == nullptr || reverbNode == nullptr) return;
  sourceNode->setAheadRenderer(this);
  chains_.edit([&](std::vector<Chain>& chains) {
    chains.push_back({std::move(source), std::move(reverb), sourceNode, reverbNode});
  });
}

void AheadRenderer::remove(const juce::AudioProcessorGraph::Node::Ptr& source) {
  chains_.edit([&](std::vector<Chain>& chains) {
    std::erase_if(chains, [&](const Chain& chain) { return chain.sourceNode == source; });
  });
}

void AheadRenderer::renderBlock(int frames) {
  if (renderedBlock_ == block_) return;
  renderedBlock_ = block_;
  std::size_t due = 0;
  for (const Chain& chain : chains_.play()) {
    if (due < due_.size() && chain.source->playedBlock() + 1 == block_ &&
        chain.reverb->reverbOn()) {
      due_[due++] = &chain;
    }
  }
  if (due < 2) return;
  auto renderChain = [&](std::size_t index) {
    due_[index]->source->renderAhead(*due_[index]->reverb, frames, block_);
  };
  workers_.forEachIndex(due, renderChain);
}

}  // namespace audio
