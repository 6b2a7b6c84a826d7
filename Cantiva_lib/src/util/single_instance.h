#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace cantiva {

template <typename T>
class ScopedInstanceOverride;

// The process-wide instance of T behind a service's static instance(): created on first use
// under a mutex with a second check inside the lock, destroyed at process exit. While a
// ScopedInstanceOverride<T> is alive, Get() returns its stand-in instead. Destroy() ends the
// real instance earlier.
//
// A service implements instance() as `return SingleInstance<Service>::Get();`; a service
// with a private constructor befriends SingleInstance<Service>.
template <typename T>
class SingleInstance {
 public:
  SingleInstance() = delete;

  static T* Get() {
    if (T* stand_in = stand_in_.load(std::memory_order_acquire)) return stand_in;
    if (T* real = real_.load(std::memory_order_acquire)) return real;
    std::lock_guard lock(mutex_);
    T* real = real_.load(std::memory_order_relaxed);
    if (real == nullptr) {
      owner_.reset(new T());
      real = owner_.get();
      real_.store(real, std::memory_order_release);
    }
    return real;
  }

  // Destroys the real instance now; a later Get() makes a new one. For instances that must
  // not outlive another object (a widget must go before the application object). Call it
  // on the thread that uses the instance, when no other thread can reach it.
  static void Destroy() {
    std::lock_guard lock(mutex_);
    real_.store(nullptr, std::memory_order_release);
    owner_.reset();
  }

 private:
  friend class ScopedInstanceOverride<T>;

  // Installs |stand_in| (null restores the real instance) and returns the one it replaces.
  static T* ExchangeStandIn(T* stand_in) { return stand_in_.exchange(stand_in); }

  static inline std::mutex mutex_;
  static inline std::unique_ptr<T> owner_;
  static inline std::atomic<T*> real_{nullptr};
  static inline std::atomic<T*> stand_in_{nullptr};
};

}  // namespace cantiva
