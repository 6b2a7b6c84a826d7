/*
 * Builds the string keys of the result cache, one per cache id and stage.
 */
#include "models/rendering/result_cache_keys.h"

namespace cantiva {

QString ResultCacheKey(unsigned long cache_id, CacheStage stage) {
  // Indexed by the CacheStage value, so the order must match it: id 42 with kWave gives
  // 42param_wave.
  static const char* const kSuffixes[] = {"param_meta_data", "param_addition_meta", "param_wave"};
  return QString::number(cache_id) + QLatin1String(kSuffixes[static_cast<int>(stage)]);
}

}  // namespace cantiva
