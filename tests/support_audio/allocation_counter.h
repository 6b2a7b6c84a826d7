#pragma once

#include <cstddef>

namespace cantiva::test {

// Counts every allocation made through the global operator new on the constructing thread while
// the object lives (this library replaces the global operator new and delete). Build the nodes
// first, then count around the processing calls only.
class ScopedAllocationCounter {
 public:
  ScopedAllocationCounter();
  ~ScopedAllocationCounter();

  ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
  ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

  std::size_t count() const;

 private:
  bool outer_counting_;
  std::size_t start_;
};

}  // namespace cantiva::test
