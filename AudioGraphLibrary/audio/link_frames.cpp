/*
 * Stores 32-bit numbers as little-endian bytes and cuts a byte stream into payloads by the lengths
 * in its headers.
 */
#include "audio/link_frames.h"

namespace audio::link_frames {

// The lowest byte goes first: 0x01020304 becomes 04 03 02 01.
void put32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t get32(const unsigned char* at) {
  // The top byte is cast before shifting, as it could reach an int's sign bit.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

FramesEnd readFrames(const ReadExactly& read, const Deliver& deliver) {
  unsigned char header[kHeaderBytes];
  while (read(header, sizeof header)) {
    if (get32(header) != kMagic) return FramesEnd::kNoMagic;
    const std::uint32_t length = get32(header + 4);
    if (length > kMaxPayloadBytes) return FramesEnd::kOverLimit;
    if (length == 0) continue;
    std::string payload(length, '\0');
    if (!read(payload.data(), length)) break;
    deliver(std::move(payload));
  }
  return FramesEnd::kStreamEnded;
}

}  // namespace audio::link_frames
