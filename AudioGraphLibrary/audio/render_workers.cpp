#include "audio/render_workers.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>

namespace audio {

RenderWorkers::RenderWorkers(int threads) {
  sem_init(&start_, 0, 0);
  sem_init(&finished_, 0, 0);
  threads_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] { work(); });
    pthread_setname_np(threads_.back().native_handle(), "audio render");
  }
}

RenderWorkers::~RenderWorkers() {
  stopping_.store(true, std::memory_order_relaxed);
  for (std::size_t i = 0; i < threads_.size(); ++i) sem_post(&start_);
  for (auto& thread : threads_) thread.join();
  sem_destroy(&start_);
  sem_destroy(&finished_);
}

void RenderWorkers::run(std::size_t count, JobFunction function, void* context) {
  if (threads_.empty() || count < 2) {
    for (std::size_t i = 0; i < count; ++i) function(context, i);
    return;
  }
  function_ = function;
  context_ = context;
  count_ = count;
  next_.store(0, std::memory_order_relaxed);
  for (std::size_t i = 0; i < threads_.size(); ++i) sem_post(&start_);
  takeJobs();
  for (std::size_t i = 0; i < threads_.size(); ++i) waitFor(finished_);
}

void RenderWorkers::takeJobs() {
  for (std::size_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
       i = next_.fetch_add(1, std::memory_order_relaxed)) {
    function_(context_, i);
  }
}

void RenderWorkers::work() {
  for (;;) {
    waitFor(start_);
    if (stopping_.load(std::memory_order_relaxed)) return;
    takeJobs();
    sem_post(&finished_);
  }
}

void RenderWorkers::waitFor(sem_t& semaphore) {
  while (sem_wait(&semaphore) != 0 && errno == EINTR) {
  }
}

}  // namespace audio
