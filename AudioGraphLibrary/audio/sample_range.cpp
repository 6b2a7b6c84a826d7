/*
 * Moves the ends of a sample range so that they stay in order, and converts them between sample
 * rates.
 */
#include "audio/sample_range.h"

namespace audio {

void SampleRange::setStart(int start) {
  start_.store(start, std::memory_order_relaxed);
  if (end() < start) {
    end_.store(start, std::memory_order_relaxed);
  }
}

void SampleRange::setEnd(int end) {
  end_.store(end, std::memory_order_relaxed);
  if (start() > end) {
    start_.store(end, std::memory_order_relaxed);
  }
}

void SampleRange::rescale(int oldRate, int newRate) {
  set(RescalePosition(start(), oldRate, newRate), RescalePosition(end(), oldRate, newRate));
}

int RescalePosition(int position, int oldRate, int newRate) {
  if (oldRate <= 0) {
    return position;
  }
  // The product needs 64 bits: 10,000,000 from 44100 to 48000 passes through 480,000,000,000
  // before the division gives 10,884,353.
  return static_cast<int>(static_cast<std::int64_t>(position) * newRate / oldRate);
}

}  // namespace audio
