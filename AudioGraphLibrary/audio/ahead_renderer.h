#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <vector>

#include "audio/hand_over_list.h"
#include "audio/mixer_slots.h"
#include "audio/render_workers.h"

namespace audio {

class AISingerNode;
class PresetReverbNode;

// Renders the heads of the singing tracks' chains (the source and its reverb, the costly part of
// a block) side by side on a few worker threads, once per block of the graph, when the graph
// reaches the first of them; each node then hands its block over instead of rendering it.
//
// Only chains that the graph played in the block before are rendered ahead: a chain added while
// a block runs may not be in that block's render order, and rendering it would move its play
// position on without its sound being heard. Only chains with their reverb on are worth it (a
// source alone renders in less time than handing it over takes), and only two or more of them.
// Every other chain renders in the graph as before.
class AheadRenderer {
 public:
  explicit AheadRenderer(int workers);

  // Any thread, before the chain plays: the source renders its blocks through this renderer
  // from then on. The chain's nodes stay alive while the renderer lists them.
  void add(juce::AudioProcessorGraph::Node::Ptr source,
           juce::AudioProcessorGraph::Node::Ptr reverb);
  void remove(const juce::AudioProcessorGraph::Node::Ptr& source);
  // The engine's message thread: lets go of the chains the graph's thread no longer plays, each
  // once nothing else holds its nodes (the graph's retired render orders hold them a while), so
  // that their memory is freed here; true when it freed any.
  bool releaseRetired();

  // The graph's thread: a new block begins.
  void beginBlock() { ++block_; }
  std::uint64_t block() const { return block_; }
  // The graph's thread, from a chain's source node: renders every chain the graph played in the
  // last block, unless that was done for this block already.
  void renderBlock(int frames);

 private:
  struct Chain {
    juce::AudioProcessorGraph::Node::Ptr sourceNode;
    juce::AudioProcessorGraph::Node::Ptr reverbNode;
    AISingerNode* source;
    PresetReverbNode* reverb;
  };

  RenderWorkers workers_;
  HandOverList<Chain> chains_;
  // Removed chains given up by the graph's thread whose nodes others still hold.
  std::vector<Chain> retiring_;
  // The chains due this block; a track takes two mixer slots, so no more can play.
  std::array<const Chain*, MixerSlots::kSlotCount / 2> due_{};
  std::uint64_t block_ = 1;
  std::uint64_t renderedBlock_ = 0;
};

}  // namespace audio
