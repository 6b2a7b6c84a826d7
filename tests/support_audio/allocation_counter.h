#pragma once

#include <cstddef>

namespace cantiva::test {

// Which threads' allocations a counter counts: the constructing thread's, or also those of the
// engine's render helpers (`audio::RenderWorkers`), for work the processing thread hands them.
// The other threads of the engine (its message loop, its log drainer) are not counted: what they
// do while the test renders depends on their timers, not on the rendering.
enum class CountedThreads { kThisThread, kThisThreadAndRenderHelpers };

// Counts every allocation made through the global operator new while the object lives (this
// library replaces the global operator new and delete). Build the nodes first, then count around
// the processing calls only.
class ScopedAllocationCounter {
 public:
  explicit ScopedAllocationCounter(CountedThreads threads = CountedThreads::kThisThread);
  ~ScopedAllocationCounter();

  ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
  ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

  std::size_t count() const;

 private:
  CountedThreads threads_;
  bool outer_counting_;
  std::size_t start_;
  std::size_t helper_start_ = 0;
};

}  // namespace cantiva::test
