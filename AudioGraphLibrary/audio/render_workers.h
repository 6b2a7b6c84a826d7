#pragma once

#include <pthread.h>
#include <semaphore.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace audio {

// A few threads that share one batch of jobs with the thread that hands it out, for work that
// splits into independent pieces: the audio thread's, and the faulting in of a clip's pages.
// Handing out a batch and waiting for it neither allocates nor locks, and the caller never waits
// for a helper that has not started: it claims jobs itself, helpers claim what is left when they
// wake, and the caller waits only for jobs already under way. The helpers take the scheduling of
// the thread that hands out the batch (the audio thread's real-time priority, where the system
// grants one) and compute as it does: each job runs in the caller's floating-point mode (the audio
// thread flushes denormals to zero), so a job gives the same result on any of the threads.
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

  // Helpers worth having on this machine: enough to split a song's reverbs, few enough that
  // waking them stays cheap, and one core left for the rest of the program.
  static int HelpersForThisMachine();

  // The helpers' thread name, as tools that list threads show it.
  static constexpr char kThreadName[] = "audio render";

 private:
  using JobFunction = void (*)(void* context, std::size_t index);
  struct Batch {
    std::atomic<JobFunction> function{nullptr};
    std::atomic<void*> context{nullptr};
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> floatMode{0};
  };
  // A claim: the batch's number in the high bits, its next unclaimed job in the low ones.
  static constexpr int kJobBits = 24;
  static constexpr std::uint64_t kJobMask = (std::uint64_t{1} << kJobBits) - 1;

  void run(std::size_t count, JobFunction function, void* context);
  // Claims and runs jobs of the current batch until none is left; true when the last job of the
  // batch to finish finished here.
  bool takeJobs();
  void work();
  // Gives the helpers the calling thread's scheduling when the caller is a new one.
  void followCallerScheduling();
  static void waitFor(sem_t& semaphore);

  // Batches alternate between two slots: a helper that read the slot of a batch that has ended
  // fails its claim, and a slot is written again only after the batch after it has begun.
  std::array<Batch, 2> batches_;
  std::uint64_t batchNumber_ = 0;
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<std::uint64_t> finished_{0};
  // Wakes helpers; stays below the number of helpers.
  sem_t wake_;
  // Posted by the helper that finishes a batch's last job.
  sem_t lastDone_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
  std::optional<pthread_t> lastCaller_;
};

}  // namespace audio
