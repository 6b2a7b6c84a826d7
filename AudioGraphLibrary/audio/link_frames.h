#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace audio {

// The framing of the plug-in link: magic, payload length (both 32-bit little-endian), payload.
namespace link_frames {

constexpr std::uint32_t kMagic = 0xf2b49e2c;
constexpr std::uint32_t kMaxPayloadBytes = 1u << 20;
constexpr std::size_t kHeaderBytes = 8;

void put32(unsigned char* at, std::uint32_t value);
std::uint32_t get32(const unsigned char* at);

// Fills `into` with exactly `size` bytes; false when the stream ends or fails first.
using ReadExactly = std::function<bool(void* into, std::size_t size)>;
using Deliver = std::function<void(std::string payload)>;

// Why reading stopped.
enum class FramesEnd { kStreamEnded, kNoMagic, kOverLimit };

// Reads frames until the stream ends or a frame breaks the framing (no magic, or a payload over
// kMaxPayloadBytes), handing each non-empty payload to `deliver` in order, and says which. A
// frame cut short by the end of the stream is not delivered. The length is checked before
// anything is allocated for it, so a peer cannot make the reader reserve more than the limit.
// Nothing is logged here: the caller decides how often a broken stream is worth a line.
FramesEnd readFrames(const ReadExactly& read, const Deliver& deliver);

}  // namespace link_frames
}  // namespace audio
