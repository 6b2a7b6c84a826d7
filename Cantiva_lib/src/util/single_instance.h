#pragma once

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>

namespace cantiva {

template <typename T>
class ScopedInstanceOverride;

// Destroys every process-wide single instance created so far, the newest first. The
// application's shut-down step calls it after its event loop has ended, once the providers'
// threads and the pool's tasks are done, and before the application object goes; nothing is
// left to static destructors. An instance asked for afterwards is created anew.
void DestroySingleInstances();

namespace single_instance_detail {
// Adds the destruction of one newly created instance to the shut-down step.
void RegisterDestroyer(std::function<void()> destroy);
}  // namespace single_instance_detail

// The process-wide instance of T behind a service's static instance(): created on first use
// under a mutex with a second check inside the lock, destroyed by DestroySingleInstances().
// An instance that is a QObject lives on the application's (user-interface) thread whichever
// thread first asks for it, so its slots, timers and queued signals run there. While a
// ScopedInstanceOverride<T> is alive, Get() returns its stand-in instead.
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
      real = new T();
      if constexpr (std::is_base_of_v<QObject, T>) {
        if (QCoreApplication* application = QCoreApplication::instance()) {
          real->moveToThread(application->thread());
        }
      }
      real_.store(real, std::memory_order_release);
      single_instance_detail::RegisterDestroyer(&SingleInstance::Destroy);
    }
    return real;
  }

  // Destroys the real instance now; a later Get() makes a new one. For instances that must
  // not outlive another object (a widget must go before the application object). Call it
  // on the thread that uses the instance, when no other thread can reach it. Deletes outside
  // the lock, so a destructor may ask for its own class again.
  static void Destroy() {
    T* real;
    {
      std::lock_guard lock(mutex_);
      real = real_.exchange(nullptr, std::memory_order_acq_rel);
    }
    delete real;
  }

  // The real instance if one was created (never creates it); stand-ins are not reported.
  static T* Existing() { return real_.load(std::memory_order_acquire); }

 private:
  friend class ScopedInstanceOverride<T>;

  // Installs |stand_in| (null restores the real instance) and returns the one it replaces.
  static T* ExchangeStandIn(T* stand_in) { return stand_in_.exchange(stand_in); }

  static inline std::mutex mutex_;
  static inline std::atomic<T*> real_{nullptr};
  static inline std::atomic<T*> stand_in_{nullptr};
};

}  // namespace cantiva
