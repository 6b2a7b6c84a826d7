#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <thread>
#include <vector>

namespace cantiva {

// Calls |job(i)| for every i from 0 to |count| - 1, shared out among up to |max_threads|
// threads, the calling one among them; every call has finished when this returns. Jobs
// must not share anything they change. An exception a job throws is rethrown here, once
// all the other jobs are done.
template <typename Job>
void ForEachIndexInParallel(size_t count, unsigned max_threads, const Job& job) {
  const size_t threads = std::min(
      {count, size_t{max_threads}, size_t{std::max(1u, std::thread::hardware_concurrency())}});
  std::atomic<size_t> next{0};
  const auto run_remaining = [&] {
    for (size_t i = next++; i < count; i = next++) job(i);
  };
  std::exception_ptr failure;
  const auto keep_first_failure = [&failure] {
    if (!failure) failure = std::current_exception();
  };
  // Declared after |next|: leaving early, the helpers are waited for before it goes.
  std::vector<std::future<void>> helpers;
  for (size_t t = 1; t < threads; ++t) {
    helpers.push_back(std::async(std::launch::async, run_remaining));
  }
  try {
    run_remaining();
  } catch (...) {
    keep_first_failure();
  }
  for (std::future<void>& helper : helpers) {
    try {
      helper.get();
    } catch (...) {
      keep_first_failure();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace cantiva
