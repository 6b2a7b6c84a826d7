#pragma once

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace audio {

// A list that callers edit under a lock and the processing thread reads without waiting.
// Every edit also refreshes a staged copy and raises a flag; the processing thread, when the flag
// is up and the lock is free, swaps the staged copy with its own play copy. The swap neither
// allocates nor frees: the play copy it gives up is released later on another thread, by the next
// edit or by `takeRetired`, so elements are never destroyed on the processing thread.
template <typename T>
class HandOverList {
 public:
  // Runs `edit(list)` on the edit copy under the lock and publishes the result.
  template <typename Edit>
  auto edit(Edit&& edit) {
    std::lock_guard lock(mutex_);
    if constexpr (std::is_void_v<decltype(edit(edit_))>) {
      edit(edit_);
      publishLocked();
    } else {
      auto result = edit(edit_);
      publishLocked();
      return result;
    }
  }

  // Runs `read(list)` on the edit copy under the lock, without publishing anything.
  template <typename Read>
  auto read(Read&& read) const {
    std::lock_guard lock(mutex_);
    return read(std::as_const(edit_));
  }

  // Marks the list as changed without editing it, for changes made inside its elements.
  void touch() {
    std::lock_guard lock(mutex_);
    publishLocked();
  }

  // Any thread but the processing thread: takes the play copy that the processing thread gave
  // up when it took the last edit over, for the caller to free. Without it that copy keeps its
  // elements (a closed song's nodes) alive until the next edit, which may never come. Empty
  // until the processing thread has taken the last edit over.
  std::vector<T> takeRetired() {
    std::vector<T> retired;
    std::lock_guard lock(mutex_);
    if (!changed_.load(std::memory_order_relaxed)) retired.swap(staged_);
    return retired;
  }

  // Processing thread only: takes a published edit over when the lock is free, then returns the
  // play copy, which stays valid until the next call.
  const std::vector<T>& play() {
    if (changed_.load(std::memory_order_acquire) && mutex_.try_lock()) {
      if (changed_.load(std::memory_order_relaxed)) {
        play_.swap(staged_);
        changed_.store(false, std::memory_order_relaxed);
      }
      mutex_.unlock();
    }
    return play_;
  }

 private:
  void publishLocked() {
    staged_ = edit_;
    changed_.store(true, std::memory_order_release);
  }

  mutable std::mutex mutex_;
  std::vector<T> edit_;
  std::vector<T> staged_;
  std::vector<T> play_;
  std::atomic<bool> changed_{false};
};

}  // namespace audio
