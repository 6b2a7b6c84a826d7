#pragma once

#include <QString>
#include <memory>

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// The stages whose replies the result cache keeps.
enum class CacheStage : int {
  kBase = 0,      // the base or rap metadata reply
  kAddition = 1,  // the addition metadata reply
  kWave = 2,      // the wave reply
};

// The cache id in unsigned decimal followed by the stage suffix.
QString ResultCacheKey(unsigned long cache_id, CacheStage stage);

// The cached reply of the stage as a T; empty when absent or of another message type.
template <typename T>
std::shared_ptr<T> ReadCachedReply(ResultCache& cache, const unsigned long& cache_id,
                                   const CacheStage& stage) {
  return std::dynamic_pointer_cast<T>(cache.Get(ResultCacheKey(cache_id, stage)));
}

}  // namespace cantiva
