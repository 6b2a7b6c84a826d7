/*
 * Stores sums of squares and peaks for each block in a ring and combines them only when a level is
 * asked for. addBlock fills the next entry through measure, overwriting the oldest once the ring
 * is full. rms and peak read the filled entries from index 0, as order changes neither a sum nor a
 * maximum.
 */
#include "audio/level_meter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {

namespace {
// Sums in a few independent lanes: one running sum would make every sample wait for the one
// before it, and each track meters every block of playback and of an export.
constexpr int kLanes = 4;

void measure(const float* samples, int frames, double& squares, float& peak) {
  std::array<double, kLanes> sums{};
  std::array<float, kLanes> peaks{};
  int i = 0;
  for (; i + kLanes <= frames; i += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const float sample = samples[i + lane];
      sums[lane] += static_cast<double>(sample) * sample;
      peaks[lane] = std::max(peaks[lane], std::fabs(sample));
    }
  }
  // Fewer than four samples are left, so lane stays in range: of 10 frames, the last two go to
  // lanes 0 and 1.
  for (int lane = 0; i < frames; ++i, ++lane) {
    sums[lane] += static_cast<double>(samples[i]) * samples[i];
    peaks[lane] = std::max(peaks[lane], std::fabs(samples[i]));
  }
  squares = 0.0;
  peak = 0.0f;
  for (int lane = 0; lane < kLanes; ++lane) {
    squares += sums[lane];
    peak = std::max(peak, peaks[lane]);
  }
}
}  // namespace

void LevelMeter::addBlock(const juce::AudioBuffer<float>& buffer) {
  const int channels = buffer.getNumChannels();
  // A buffer without channels leaves the window as it was.
  if (channels == 0) return;
  BlockLevels& block = blocks_[next_];
  block.frames = buffer.getNumSamples();
  measure(buffer.getReadPointer(0), block.frames, block.squaresLeft, block.peakLeft);
  if (channels > 1) {
    measure(buffer.getReadPointer(1), block.frames, block.squaresRight, block.peakRight);
  } else {
    block.squaresRight = block.squaresLeft;
    block.peakRight = block.peakLeft;
  }
  next_ = (next_ + 1) % kWindowBlocks;
  filled_ = std::min(filled_ + 1, kWindowBlocks);
}

LevelMeter::Levels LevelMeter::rms() const {
  double left = 0.0;
  double right = 0.0;
  double frames = 0.0;
  for (int i = 0; i < filled_; ++i) {
    // Dividing total squares by total frames weights blocks by their length: sums of 64 over 256
    // frames and 32 over 128 give √(96 ÷ 384) = 0.5.
    left += blocks_[i].squaresLeft;
    right += blocks_[i].squaresRight;
    frames += blocks_[i].frames;
  }
  // Also covers a window of empty blocks, which would divide by zero.
  if (frames <= 0.0) return {};
  return {static_cast<float>(std::sqrt(left / frames)),
          static_cast<float>(std::sqrt(right / frames))};
}

LevelMeter::Levels LevelMeter::peak() const {
  Levels levels;
  for (int i = 0; i < filled_; ++i) {
    levels.left = std::max(levels.left, blocks_[i].peakLeft);
    levels.right = std::max(levels.right, blocks_[i].peakRight);
  }
  return levels;
}

}  // namespace audio
