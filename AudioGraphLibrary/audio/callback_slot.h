#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace audio {

// A callback that the user-interface thread installs or empties while engine threads may be
// calling it. A call never waits and never allocates: it announces itself, reads the installed
// function and runs it. Installing swaps in a new function and waits for the calls still running
// the old one to finish before releasing it, so a function is never destroyed while it runs.
template <typename Signature>
class CallbackSlot;

template <typename Result, typename... Args>
class CallbackSlot<Result(Args...)> {
 public:
  using Function = std::function<Result(Args...)>;

  CallbackSlot() = default;
  ~CallbackSlot() { delete current_.load(); }

  CallbackSlot(const CallbackSlot&) = delete;
  CallbackSlot& operator=(const CallbackSlot&) = delete;

  // Installs `function` (an empty one empties the slot), replacing what the slot held.
  CallbackSlot& operator=(Function function) {
    Replace(function ? new Function(std::move(function)) : nullptr);
    return *this;
  }
  CallbackSlot& operator=(std::nullptr_t) {
    Replace(nullptr);
    return *this;
  }

  explicit operator bool() const { return current_.load() != nullptr; }

  // Runs the installed function with `args`; an empty slot does nothing.
  void operator()(Args... args) const {
    callers_.fetch_add(1);
    const Function* function = current_.load();
    if (function != nullptr) {
      (*function)(std::forward<Args>(args)...);
    }
    callers_.fetch_sub(1);
  }

 private:
  void Replace(Function* next) {
    const Function* previous = current_.exchange(next);
    // A call that read `previous` has announced itself before reading; once the count has been
    // seen at zero after the exchange, no call can still hold it.
    while (callers_.load() != 0) {
      std::this_thread::yield();
    }
    delete previous;
  }

  std::atomic<const Function*> current_{nullptr};
  mutable std::atomic<int> callers_{0};
};

}  // namespace audio
