/*
 * Keeps singing and audio tracks in two maps behind one mutex, choosing the map by node type when
 * adding or listing and searching both when only the id is known.
 */
#include "audio/track_registry.h"

namespace audio {

void TrackRegistry::add(int trackId, TrackEntry entry) {
  std::lock_guard lock(mutex_);
  auto& tracks = entry.type == kAISingerNodeType ? singTracks_ : audioTracks_;
  // An id already in the chosen map has its entry replaced.
  tracks[trackId] = std::move(entry);
}

std::optional<TrackEntry> TrackRegistry::remove(int trackId) {
  std::lock_guard lock(mutex_);
  for (auto* tracks : {&singTracks_, &audioTracks_}) {
    const auto it = tracks->find(trackId);
    if (it == tracks->end()) continue;
    // Moved out before the erase, so the caller receives the node references and decides when they
    // are released, outside the lock.
    TrackEntry entry = std::move(it->second);
    tracks->erase(it);
    return entry;
  }
  return std::nullopt;
}

void TrackRegistry::clear() {
  std::lock_guard lock(mutex_);
  singTracks_.clear();
  audioTracks_.clear();
}

std::vector<int> TrackRegistry::trackIds(NodeType type) const {
  std::lock_guard lock(mutex_);
  std::vector<int> ids;
  for (const auto& [id, entry] : type == kAISingerNodeType ? singTracks_ : audioTracks_) {
    ids.push_back(id);
  }
  return ids;
}

std::optional<NodeType> TrackRegistry::typeOf(int trackId) const {
  std::lock_guard lock(mutex_);
  if (singTracks_.contains(trackId)) return kAISingerNodeType;
  if (audioTracks_.contains(trackId)) return kRawAudioNodeType;
  return std::nullopt;
}

}  // namespace audio
