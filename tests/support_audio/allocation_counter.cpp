/*
 * Replaces the global operator new and delete so that tests can count allocations. Each operator
 * new passes through Count(), which adds to a tally of the current thread and, on request, to one
 * shared by the render helpers. The tallies only grow; a ScopedAllocationCounter notes their
 * values at construction and reports the difference, which lets counters nest.
 */
#include "allocation_counter.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "audio/render_workers.h"

namespace {

// Thread-local, so other threads neither disturb the tally nor need a lock.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
// Set while counters that also count the render helpers live.
std::atomic<int> helper_counters{0};
std::atomic<std::size_t> helper_allocations{0};

// Helpers are named when they start, long before a test counts.
bool IsRenderHelper() {
  // The name is looked up once per thread and the answer kept, so a thread renamed after its first
  // check keeps its old classification.
  thread_local const bool helper = [] {
    char name[32] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strcmp(name, audio::RenderWorkers::kThreadName) == 0;
  }();
  return helper;
}

void Count() {
  if (counting) {
    ++allocations;
  }
  // The cheap load comes first, so the thread name is not looked up while no counter includes the
  // helpers.
  if (helper_counters.load(std::memory_order_relaxed) > 0 && IsRenderHelper()) {
    helper_allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

void* Allocate(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like exhaustion, yet operator new must return a
  // usable pointer.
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
    // The handler may have freed memory, so the loop tries again; it ends by success or by an
    // exception.
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds up to a whole multiple of the alignment, as aligned_alloc expects: 100 bytes at
  // alignment 64 become 128. A zero size takes one full unit.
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
  // An exception must not leave a noexcept function, so failure becomes null.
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
// Memory from malloc and aligned_alloc alike is released with free, so the size and alignment can
// be ignored.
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
  counting = true;
  start_ = allocations;
  if (threads_ == CountedThreads::kThisThreadAndRenderHelpers) {
    helper_counters.fetch_add(1);
    helper_start_ = helper_allocations.load();
  }
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
  // Restores the earlier state instead of clearing it, so an enclosing counter goes on counting.
  // Counters on one thread must therefore end in reverse order of construction.
  counting = outer_counting_;
  if (threads_ == CountedThreads::kThisThreadAndRenderHelpers) helper_counters.fetch_sub(1);
}

// Call it on the constructing thread, since the tally is thread-local. If an inner counter starts
// at 5 and the tally reaches 8, it reports 3, while an outer one started at 0 reports 8.
std::size_t ScopedAllocationCounter::count() const {
  const std::size_t own = allocations - start_;
  return threads_ == CountedThreads::kThisThreadAndRenderHelpers
             ? own + (helper_allocations.load() - helper_start_)
             : own;
}

}  // namespace cantiva::test
