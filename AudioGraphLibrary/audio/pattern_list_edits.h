#pragma once

#include <algorithm>
#include <cstdint>

#include "audio/hand_over_list.h"

namespace audio {

// The pattern whose id is `id` in a list of shared patterns, or null.
template <typename List>
auto FindPatternIn(const List& list, std::int64_t id) -> typename List::value_type {
  const auto it =
      std::find_if(list.begin(), list.end(), [id](const auto& p) { return p->id() == id; });
  return it == list.end() ? nullptr : *it;
}

// Adds or removes `id` in a node's list of muted patterns; each id is listed at most once.
inline void SetPatternMuted(HandOverList<std::int64_t>& mutes, std::int64_t id, bool mute) {
  mutes.edit([id, mute](auto& list) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (mute && it == list.end()) {
      list.push_back(id);
    } else if (!mute && it != list.end()) {
      list.erase(it);
    }
  });
}

}  // namespace audio
