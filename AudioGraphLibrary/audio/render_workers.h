#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace audio {

// A few threads that share one batch of jobs with the thread that hands it out, for work of the
// audio thread that splits into independent pieces. Handing out a batch and waiting for it
// neither allocates nor locks: the threads sleep on semaphores, which the audio thread may post.
class RenderWorkers {
 public:
  // `threads` helpers besides the caller; 0 runs every job on the caller.
  explicit RenderWorkers(int threads);
  ~RenderWorkers();

  RenderWorkers(const RenderWorkers&) = delete;
  RenderWorkers& operator=(const RenderWorkers&) = delete;

  // Runs job(i) for every i below `count`, on the caller and the helpers, and returns when all
  // are done. One caller at a time.
  template <class Job>
  void forEachIndex(std::size_t count, Job& job) {
    run(
        count, [](void* context, std::size_t index) { (*static_cast<Job*>(context))(index); },
        &job);
  }

  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  using JobFunction = void (*)(void* context, std::size_t index);

  void run(std::size_t count, JobFunction function, void* context);
  void takeJobs();
  void work();
  static void waitFor(sem_t& semaphore);

  // The batch: written by the caller before it posts `start_`, read by the helpers after.
  JobFunction function_ = nullptr;
  void* context_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  // One post per helper and batch. Each helper posts `finished_` when it is done with the batch,
  // and the caller takes one per helper, so no helper still reads a batch when the next one is
  // written.
  sem_t start_;
  sem_t finished_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace audio
