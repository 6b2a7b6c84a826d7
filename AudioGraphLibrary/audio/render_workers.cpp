/*
 * Spreads the jobs of a batch over helper threads and the caller, and returns once all have
 * finished. run fills a batch slot, publishes it through claim_ and wakes helpers; each thread
 * then takes jobs by raising the index in claim_ with a compare-and-swap. The batch number sits
 * above that index, so a thread late from an older batch fails its swap. One run may be active at
 * a time, as finished_ and lastDone_ serve a single batch.
 */
#include "audio/render_workers.h"

#include <algorithm>
#include <cerrno>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace audio {

namespace {
// The calling thread's floating-point controls (rounding, flushing denormals), without the
// sticky exception flags. Elsewhere than on x86 the helpers keep their own.
std::uint64_t FloatMode() {
#if defined(__SSE__)
  constexpr unsigned kExceptionFlags = 0x3F;
  return _mm_getcsr() & ~kExceptionFlags;
#else
  return 0;
#endif
}

void SetFloatMode([[maybe_unused]] std::uint64_t mode) {
#if defined(__SSE__)
  _mm_setcsr(static_cast<unsigned>(mode));
#endif
}
}  // namespace

// Four cores give 2 helpers, eight give 3; two or fewer, or an unknown count of 0, give none.
int RenderWorkers::HelpersForThisMachine() {
  constexpr int kMostHelpers = 3;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 2, 0, kMostHelpers);
}

RenderWorkers::RenderWorkers(int threads) {
  sem_init(&wake_, 0, 0);
  sem_init(&lastDone_, 0, 0);
  threads_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] { work(); });
    pthread_setname_np(threads_.back().native_handle(), kThreadName);
  }
}

RenderWorkers::~RenderWorkers() {
  stopping_.store(true, std::memory_order_relaxed);
  // One post per thread: each takes one, sees stopping_ and leaves.
  for (std::size_t i = 0; i < threads_.size(); ++i) sem_post(&wake_);
  for (auto& thread : threads_) thread.join();
  sem_destroy(&wake_);
  sem_destroy(&lastDone_);
}

void RenderWorkers::run(std::size_t count, JobFunction function, void* context) {
  if (threads_.empty() || count < 2 || count > kJobMask) {
    for (std::size_t i = 0; i < count; ++i) function(context, i);
    return;
  }
  followCallerScheduling();
  ++batchNumber_;
  Batch& batch = batches_[batchNumber_ % batches_.size()];
  batch.function.store(function, std::memory_order_relaxed);
  batch.context.store(context, std::memory_order_relaxed);
  batch.count.store(count, std::memory_order_relaxed);
  batch.floatMode.store(FloatMode(), std::memory_order_relaxed);
  finished_.store(0, std::memory_order_relaxed);
  // The release makes the batch fields above visible to a thread that loads this claim.
  claim_.store(batchNumber_ << kJobBits, std::memory_order_release);
  // The caller works too, so count - 1 helpers are enough. Posts left over from an earlier batch
  // are used up first: with 1 waiting and 3 wanted, 2 are added.
  const int wanted = std::min(threads(), static_cast<int>(count) - 1);
  int waiting = 0;
  sem_getvalue(&wake_, &waiting);
  for (int i = std::max(waiting, 0); i < wanted; ++i) sem_post(&wake_);
  // If the caller finished the last job, no post follows; otherwise the helper that did posts
  // lastDone_ once.
  if (!takeJobs()) waitFor(lastDone_);
}

// True when this thread was the last to finish a job of the batch, which need not be the job with
// the highest index.
bool RenderWorkers::takeJobs() {
  bool finishedLast = false;
  for (std::uint64_t claim = claim_.load(std::memory_order_acquire);;) {
    const Batch& batch = batches_[(claim >> kJobBits) % batches_.size()];
    const std::uint64_t count = batch.count.load(std::memory_order_relaxed);
    const JobFunction function = batch.function.load(std::memory_order_relaxed);
    void* const context = batch.context.load(std::memory_order_relaxed);
    const std::uint64_t floatMode = batch.floatMode.load(std::memory_order_relaxed);
    const std::uint64_t index = claim & kJobMask;
    if (index >= count) return finishedLast;
    // Fails, and reloads the claim, when another thread took the job or the batch has ended.
    if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
      continue;
    }
    if (FloatMode() != floatMode) SetFloatMode(floatMode);
    function(context, static_cast<std::size_t>(index));
    finishedLast = finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count;
    claim = claim_.load(std::memory_order_acquire);
  }
}

void RenderWorkers::work() {
  for (;;) {
    waitFor(wake_);
    if (stopping_.load(std::memory_order_relaxed)) return;
    if (takeJobs()) sem_post(&lastDone_);
  }
}

// Reads the scheduling only when a different thread calls, which spares the system calls on later
// batches.
void RenderWorkers::followCallerScheduling() {
  const pthread_t caller = pthread_self();
  if (lastCaller_ && pthread_equal(caller, *lastCaller_) != 0) return;
  lastCaller_ = caller;
  int policy = SCHED_OTHER;
  sched_param priority{};
  if (pthread_getschedparam(caller, &policy, &priority) != 0) return;
  // Without the right to real-time scheduling the helpers keep their own; nothing else changes.
  for (auto& thread : threads_) pthread_setschedparam(thread.native_handle(), policy, &priority);
}

void RenderWorkers::waitFor(sem_t& semaphore) {
  // A signal can interrupt the wait without a post, so it starts again.
  while (sem_wait(&semaphore) != 0 && errno == EINTR) {
  }
}

}  // namespace audio
