#pragma once

#include <cstdint>

#include "audio/audio_properties.h"

namespace audio {

// Decoded audio held in memory as interleaved float values.
class DataSource {
 public:
  virtual ~DataSource() = default;
  // Number of float values held: frames × channels.
  virtual std::uint64_t getSize() const = 0;
  virtual AudioProperties getProperties() const = 0;
  virtual const float* getData() const = 0;
};

}  // namespace audio
