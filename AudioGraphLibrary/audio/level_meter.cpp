#include "audio/level_meter.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
void measure(const float* samples, int frames, double& squares, float& peak) {
  squares = 0.0;
  peak = 0.0f;
  for (int i = 0; i < frames; ++i) {
    squares += static_cast<double>(samples[i]) * samples[i];
    peak = std::max(peak, std::fabs(samples[i]));
  }
}
}  // namespace

void LevelMeter::addBlock(const juce::AudioBuffer<float>& buffer) {
  const int channels = buffer.getNumChannels();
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
    left += blocks_[i].squaresLeft;
    right += blocks_[i].squaresRight;
    frames += blocks_[i].frames;
  }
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
