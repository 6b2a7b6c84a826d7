#pragma once

#include <cstddef>

namespace cantiva::test {

// Which threads' allocations a counter counts: the constructing thread's, or those of every
// thread of the process (for work that the processing thread hands to helpers).
enum class CountedThreads { kThisThread, kEveryThread };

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
};

}  // namespace cantiva::test
