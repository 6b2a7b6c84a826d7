#pragma once

#include <array>
#include <atomic>
#include <thread>

#include "audio/processor_base.h"

namespace audio {

// The source nodes of the tracks, singing ones first, as the transport moves them. The audio
// thread seeks through it when playback wraps a loop, so visiting never locks or allocates:
// entries are atomic pointers, and removing one waits until no visit is still inside.
class ClockedSources {
 public:
  static constexpr int kCapacity = 90;

  // Both run on the thread that changes the graph. The caller keeps the node alive until
  // `remove` has returned.
  void add(bool singing, ProcessorBase* node);
  void remove(ProcessorBase* node);

  // Calls `visit(node)` for every singing source, then for every audio source.
  template <typename Visit>
  void forEach(Visit&& visit) const {
    visitors_.fetch_add(1);
    for (const auto* list : {&singing_, &audio_}) {
      for (const auto& entry : *list) {
        if (ProcessorBase* node = entry.load()) visit(node);
      }
    }
    visitors_.fetch_sub(1);
  }

 private:
  using List = std::array<std::atomic<ProcessorBase*>, kCapacity>;
  List singing_{};
  List audio_{};
  mutable std::atomic<int> visitors_{0};
};

}  // namespace audio
