#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local std::size_t allocations = 0;
std::atomic<int> every_thread_counters{0};
std::atomic<std::size_t> every_thread_allocations{0};

void Count() {
  if (counting) {
    ++allocations;
  }
  if (every_thread_counters.load(std::memory_order_relaxed) > 0) {
    every_thread_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

void* Allocate(std::size_t size) {
  Count();
  if (size == 0) {
    size = 1;
  }
  for (;;) {
    if (void* memory = std::malloc(size)) {
      return memory;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace cantiva::test {

ScopedAllocationCounter::ScopedAllocationCounter(CountedThreads threads)
    : threads_(threads), outer_counting_(counting) {
  if (threads_ == CountedThreads::kEveryThread) {
    every_thread_counters.fetch_add(1);
    start_ = every_thread_allocations.load();
  } else {
    counting = true;
    start_ = allocations;
  }
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
  if (threads_ == CountedThreads::kEveryThread) {
    every_thread_counters.fetch_sub(1);
  } else {
    counting = outer_counting_;
  }
}

std::size_t ScopedAllocationCounter::count() const {
  return (threads_ == CountedThreads::kEveryThread ? every_thread_allocations.load()
                                                   : allocations) -
         start_;
}

}  // namespace cantiva::test
