#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace cantiva {

// Hands what a closed work freed back to the system once the work left running around the close
// has ended. The old song is read, rendered and let go on pool threads; each pool thread keeps a
// small cache of freed blocks that holds whole pages of the closed song in place, and trimming
// leaves the free end of a pool thread's own heap, which goes only once a block beside it is
// freed (its cache, when the thread ends). So the hand-back waits until Qt's global thread pool
// is idle, lets its idle threads end (their caches go with them), and only then returns what is
// free.
//
// Request() is for the user-interface thread and returns at once; the waiting and the hand-back
// run on this object's own thread, never on the user-interface thread, the processing thread
// or the pool they wait for. Requests made while a hand-back waits are served by one more.
class FreedMemoryReturn {
 public:
  // |give_back| returns the free memory; tests count it instead.
  explicit FreedMemoryReturn(std::function<void()> give_back);
  ~FreedMemoryReturn();

  FreedMemoryReturn(const FreedMemoryReturn&) = delete;
  FreedMemoryReturn& operator=(const FreedMemoryReturn&) = delete;

  void Request();
  // Hand-backs finished so far (any thread).
  int returned() const;

 private:
  void Run();

  const std::function<void()> give_back_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  int returned_ = 0;
  std::thread thread_;
};

}  // namespace cantiva
