#pragma once

#include <atomic>
#include <cstdint>

namespace audio {

// A start and an end sample that keep start ≤ end: setting the start pushes the end up to it,
// setting the end pulls the start down to it. Written by callers, read by the processing thread.
class SampleRange {
 public:
  SampleRange() = default;
  SampleRange(int start, int end) { set(start, end); }

  int start() const { return start_.load(std::memory_order_relaxed); }
  int end() const { return end_.load(std::memory_order_relaxed); }
  // end − start.
  int length() const { return end() - start(); }

  void setStart(int start);
  void setEnd(int end);
  // Start, then end.
  void set(int start, int end) {
    setStart(start);
    setEnd(end);
  }
  void shift(int samples) {
    start_.fetch_add(samples, std::memory_order_relaxed);
    end_.fetch_add(samples, std::memory_order_relaxed);
  }
  // Keeps both positions at the same time at `newRate`.
  void rescale(int oldRate, int newRate);

 private:
  std::atomic<int> start_{0};
  std::atomic<int> end_{0};
};

// position × newRate ÷ oldRate without overflow, truncated.
int RescalePosition(int position, int oldRate, int newRate);

}  // namespace audio
