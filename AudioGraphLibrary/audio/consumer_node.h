#pragma once

#include <atomic>

#include "audio/processor_base.h"

namespace audio {

// The engine's master clock: counts the samples it plays and reports the play position once per
// block; with a duration set, reports the end of the song at every block past it.
class ConsumerNode : public ProcessorBase {
 public:
  // 0: the song has no end.
  void setDuration(int samples) { duration_.store(samples, std::memory_order_relaxed); }
  int duration() const { return duration_.load(std::memory_order_relaxed); }

  // Called once per processed block while playing, with the block's length: reports the time of
  // the block's first sample, advances the position and reports the end when it is reached.
  virtual void playCallback(int samples);

 private:
  std::atomic<int> duration_{0};
};

}  // namespace audio
