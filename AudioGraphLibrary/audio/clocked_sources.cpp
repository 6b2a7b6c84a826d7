/*
 * Claims and frees slots by compare-and-swap, so a concurrent visit sees either a node or null.
 */
#include "audio/clocked_sources.h"

namespace audio {

void ClockedSources::add(bool singing, ProcessorBase* node) {
  List& list = singing ? singing_ : audio_;
  for (auto& entry : list) {
    ProcessorBase* empty = nullptr;
    if (entry.compare_exchange_strong(empty, node)) return;
  }
}

void ClockedSources::remove(ProcessorBase* node) {
  for (List* list : {&singing_, &audio_}) {
    for (auto& entry : *list) {
      // Reset for each slot, because a failed exchange overwrites it.
      ProcessorBase* expected = node;
      entry.compare_exchange_strong(expected, nullptr);
    }
  }
  while (visitors_.load() != 0) std::this_thread::yield();
}

}  // namespace audio
