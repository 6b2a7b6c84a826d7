/*
 * Counts up from 1; the atomic add alone keeps ids unique across threads.
 */
#include "audio/engine_ids.h"

#include <atomic>

namespace audio {

std::int64_t NextEngineObjectId() {
  static std::atomic<std::int64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace audio
