/*
 * Keeps the list of source and reverb pairs and, once per block, renders those that are due on the
 * worker threads. The graph's thread works from its play copy of the list, while adding and
 * removing go through edits. A removed chain comes back as retired, waits until no one else holds
 * its nodes, and is then freed by releaseRetired.
 */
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
    // The raw pointers stay valid because the same entry holds the counted references to their
    // nodes.
    chains.push_back({std::move(source), std::move(reverb), sourceNode, reverbNode});
  });
}

void AheadRenderer::remove(const juce::AudioProcessorGraph::Node::Ptr& source) {
  chains_.edit([&](std::vector<Chain>& chains) {
    std::erase_if(chains, [&](const Chain& chain) { return chain.sourceNode == source; });
  });
}

bool AheadRenderer::releaseRetired() {
  std::vector<Chain> retired = chains_.takeRetired();
  chains_.read([&](const std::vector<Chain>& playing) {
    for (Chain& chain : retired) {
      // A retired entry may belong to a chain that is still listed, so only those absent from the
      // current list count as removed.
      const bool removed = std::none_of(playing.begin(), playing.end(), [&](const Chain& other) {
        return other.sourceNode == chain.sourceNode;
      });
      if (removed) retiring_.push_back(std::move(chain));
    }
  });
  const auto heldElsewhere = [](const Chain& chain) {
    return chain.sourceNode->getReferenceCount() > 1 || chain.reverbNode->getReferenceCount() > 1;
  };
  // A count of 1 is this entry's own reference, so erasing the entry frees the node.
  const auto freed = std::partition(retiring_.begin(), retiring_.end(), heldElsewhere);
  const bool any = freed != retiring_.end();
  retiring_.erase(freed, retiring_.end());
  return any;
}

void AheadRenderer::renderBlock(int frames) {
  if (renderedBlock_ == block_) return;
  renderedBlock_ = block_;
  std::size_t due = 0;
  for (const Chain& chain : chains_.play()) {
    // In block 8 a chain is due only if its source last played in block 7.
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
