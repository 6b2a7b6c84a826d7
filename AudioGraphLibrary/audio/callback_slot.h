#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace audio {

// A callback that the user-interface thread installs and empties while engine threads
// (the audio device thread among them) call it. Calling never allocates, frees or waits:
// it pins the current function with an atomic counter. Installing publishes the new
// function first and frees the old one only once no call is still inside it.
template <typename Signature>
class CallbackSlot;

template <typename... Args>
class CallbackSlot<void(Args...)> {
 public:
  using Function = std::function<void(Args...)>;

  CallbackSlot() = default;
  ~CallbackSlot() { delete current_.load(); }
  CallbackSlot(const CallbackSlot&) = delete;
  CallbackSlot& operator=(const CallbackSlot&) = delete;

  // Replaces what the slot held; an empty function empties it.
  CallbackSlot& operator=(Function function) {
    Function* next = function ? new Function(std::move(function)) : nullptr;
    Function* previous = current_.exchange(next);
    while (calls_in_flight_.load() != 0) std::this_thread::yield();
    delete previous;
    return *this;
  }
  CallbackSlot& operator=(std::nullptr_t) { return *this = Function(); }

  explicit operator bool() const { return current_.load() != nullptr; }

  // Calls the installed function; does nothing when the slot is empty.
  void operator()(Args... args) const {
    calls_in_flight_.fetch_add(1);
    if (Function* function = current_.load()) (*function)(std::forward<Args>(args)...);
    calls_in_flight_.fetch_sub(1);
  }

 private:
  std::atomic<Function*> current_{nullptr};
  mutable std::atomic<int> calls_in_flight_{0};
};

}  // namespace audio
