#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace audio {

// An owned object that the processing thread reads while another thread may replace it. A
// reader announces itself before loading the pointer; a replacement swaps the pointer, waits
// until no reader is left, then destroys the old object on the replacing thread. Readers never
// wait and never free.
template <typename T>
class GuardedPointer {
 public:
  GuardedPointer() = default;
  ~GuardedPointer() { delete current_.load(); }

  GuardedPointer(const GuardedPointer&) = delete;
  GuardedPointer& operator=(const GuardedPointer&) = delete;

  void reset(std::unique_ptr<T> next) {
    T* previous = current_.exchange(next.release());
    while (readers_.load() != 0) {
      std::this_thread::yield();
    }
    delete previous;
  }

  // While a Reader lives, what it returns stays valid.
  class Reader {
   public:
    explicit Reader(const GuardedPointer& owner) : owner_(owner) { owner_.readers_.fetch_add(1); }
    ~Reader() { owner_.readers_.fetch_sub(1); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    const T* get() const { return owner_.current_.load(); }

   private:
    const GuardedPointer& owner_;
  };

 private:
  std::atomic<T*> current_{nullptr};
  mutable std::atomic<int> readers_{0};
};

}  // namespace audio
