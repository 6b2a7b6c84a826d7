#pragma once

#include <cstdint>

namespace media {

// Where a full read writes the converted audio: the decoder asks for room, the converter writes
// straight into it, one pointer per plane of the output format (interleaved output has one
// plane), and the decoder then says how many frames it wrote there. A sink may offer less room
// than asked, as a buffer of fixed length does near its end.
class DecodeSink {
 public:
  virtual ~DecodeSink() = default;

  // Room for up to `frames` more frames; the frames offered, to be written at planes().
  virtual int offer(int frames) = 0;
  // The write position of each plane, valid until the next offer.
  virtual std::uint8_t** planes() = 0;
  // Takes the first `frames` frames of the last offer; false when the read must end here.
  virtual bool take(int frames) = 0;
  // True once the sink holds all it will ever take.
  virtual bool full() const = 0;
};

}  // namespace media
