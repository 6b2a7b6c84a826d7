#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

#include "audio/audio_properties.h"

namespace audio {

// Level of the last `window` blocks of a stereo (or mono) signal: every sample of every block
// counts, so a signal that repeats with the block length meters as it sounds. Holds its window
// in a fixed ring and never allocates.
class LevelMeter {
 public:
  // Blocks in the window: 0.3 s of 256-sample blocks at the rate every node starts with.
  static constexpr int kWindowBlocks = static_cast<int>(kDefaultSampleRate * 0.3 * 0.00390625);

  struct Levels {
    float left = 0.0f;
    float right = 0.0f;
  };

  // Adds the block's first two channels (one channel meters as both sides).
  void addBlock(const juce::AudioBuffer<float>& buffer);
  // Root mean square over the window; 0 before the first block.
  Levels rms() const;
  // Largest absolute sample over the window.
  Levels peak() const;

 private:
  struct BlockLevels {
    double squaresLeft = 0.0;
    double squaresRight = 0.0;
    int frames = 0;
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
  };
  std::array<BlockLevels, kWindowBlocks> blocks_{};
  int next_ = 0;
  int filled_ = 0;
};

}  // namespace audio
