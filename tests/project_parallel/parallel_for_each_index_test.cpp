/*
 * Checks that ForEachIndexInParallel calls each index exactly once, and that one job's exception
 * reaches the caller without costing the other jobs their call. Each job counts in its own slot,
 * so a missed or repeated index shows as a count other than 1.
 */
#include "works/project/parallel_for_each_index.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace cantiva {
namespace {

TEST(ParallelForEachIndexTest, CallsEveryIndexOnceForAnyNumberOfThreads) {
  for (const unsigned threads : {1u, 3u, 16u}) {
    // Covers no jobs, fewer jobs than threads, and 97, which neither 3 nor 16 divides.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{97}}) {
      std::vector<std::atomic<int>> calls(count);
      ForEachIndexInParallel(count, threads, [&](size_t i) { ++calls[i]; });
      for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(calls[i].load(), 1) << threads << " threads, " << count << " jobs, job " << i;
      }
    }
  }
}

TEST(ParallelForEachIndexTest, AFailingJobIsRethrownOnceTheOthersAreDone) {
  constexpr size_t kJobs = 64;
  constexpr size_t kFailing = 5;
  std::vector<std::atomic<int>> calls(kJobs);
  EXPECT_THROW(ForEachIndexInParallel(kJobs, 4,
                                      [&](size_t i) {
                                        // Counted before the throw, so the failing job is expected
                                        // to show 1 as well.
                                        ++calls[i];
                                        if (i == kFailing) throw std::runtime_error("job failed");
                                      }),
               std::runtime_error);
  for (size_t i = 0; i < kJobs; ++i) EXPECT_EQ(calls[i].load(), 1) << "job " << i;
}

}  // namespace
}  // namespace cantiva
