/*
 * Draws object identities from one atomic counter; fetch_add yields the old value, hence the added
 * 1.
 */
#include "works/bean/work_object_id.h"

#include <atomic>

namespace cantiva {

int64_t NextObjectId() {
  static std::atomic<int64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace cantiva
