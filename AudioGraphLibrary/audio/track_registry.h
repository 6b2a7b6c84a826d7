#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "audio/node_type.h"

namespace audio {

// One track's chain in the graph: the nodes (source first), every connection made for it in
// the order made, and the two mixer slots it holds.
struct TrackEntry {
  NodeType type = kAISingerNodeType;
  std::vector<juce::AudioProcessorGraph::Node::Ptr> chain;
  std::vector<juce::AudioProcessorGraph::Connection> connections;
  int leftSlot = -1;
  int rightSlot = -1;
};

// A node of a track chain found by track id, kept alive while the caller holds it, so a
// track removed meanwhile on another thread cannot delete the node under the caller.
template <typename Node>
struct FoundNode {
  juce::AudioProcessorGraph::Node::Ptr holder;
  Node* node = nullptr;
  explicit operator bool() const { return node != nullptr; }
  Node* operator->() const { return node; }
};

// The engine's singing and audio tracks by track id. Every thread that routes an operation
// to a track looks it up here; only the thread that changes the graph adds and removes.
class TrackRegistry {
 public:
  void add(int trackId, TrackEntry entry);
  std::optional<TrackEntry> remove(int trackId);
  void clear();
  std::vector<int> trackIds(NodeType type) const;
  std::optional<NodeType> typeOf(int trackId) const;

  // The node at `index` of the chain of a track of `type`, when it is a `Node`.
  template <typename Node>
  FoundNode<Node> find(NodeType type, int trackId, size_t index = 0) const {
    std::lock_guard lock(mutex_);
    const auto& tracks = type == kAISingerNodeType ? singTracks_ : audioTracks_;
    const auto it = tracks.find(trackId);
    if (it == tracks.end() || index >= it->second.chain.size()) return {};
    const auto& holder = it->second.chain[index];
    auto* node = dynamic_cast<Node*>(holder->getProcessor());
    if (node == nullptr) return {};
    return {holder, node};
  }

  // The same node of every track of `type`, in track-id order.
  template <typename Node>
  std::vector<FoundNode<Node>> all(NodeType type, size_t index = 0) const {
    std::vector<FoundNode<Node>> found;
    for (int trackId : trackIds(type)) {
      if (auto node = find<Node>(type, trackId, index)) found.push_back(std::move(node));
    }
    return found;
  }

 private:
  mutable std::mutex mutex_;
  std::map<int, TrackEntry> singTracks_;
  std::map<int, TrackEntry> audioTracks_;
};

}  // namespace audio
