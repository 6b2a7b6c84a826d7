#pragma once

#include <atomic>

namespace cantiva {

// A process-wide service that another subsystem provides at start-up (and a test replaces
// with a stand-in): Current() is the installed implementation, or a Fallback until one is
// installed. Install() takes an object it does not own (null restores the fallback) and
// returns the one it replaces, so callers can put it back.
template <typename Interface, typename Fallback>
class InstallableService {
 public:
  static const Interface& Current() {
    static const Fallback fallback;
    const Interface* installed = installed_.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : fallback;
  }

  static const Interface* Install(const Interface* service) {
    return installed_.exchange(service, std::memory_order_acq_rel);
  }

 private:
  static inline std::atomic<const Interface*> installed_{nullptr};
};

}  // namespace cantiva
