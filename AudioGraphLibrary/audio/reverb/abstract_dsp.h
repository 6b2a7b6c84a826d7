// The interface of the three reverb engines a singing track can run.
#pragma once

#include <algorithm>

#include "audio/processor_base.h"

namespace audio {

class AbstractDSP {
 public:
  virtual void setParameterValue(unsigned index, float value) = 0;
  // Renders `frames` frames of two channels; inputs and outputs may be the same buffers.
  virtual void run(const float** inputs, float** outputs, unsigned frames) = 0;
  // Clears the state of every building block.
  virtual void mute() = 0;
  virtual ~AbstractDSP() = default;
};

// Calls render(offset, count) for consecutive chunks of at most kMaxChunkFrames frames: the
// engines' work buffers hold that many.
template <class Render>
void forEachChunk(unsigned frames, Render&& render) {
  constexpr auto kChunk = static_cast<unsigned>(kMaxChunkFrames);
  for (unsigned offset = 0; offset < frames; offset += kChunk) {
    render(offset, std::min(kChunk, frames - offset));
  }
}

}  // namespace audio
