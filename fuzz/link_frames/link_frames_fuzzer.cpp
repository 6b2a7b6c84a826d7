#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/link_frames.h"

namespace lf = audio::link_frames;

// Every payload handed on is the stream's own bytes just after its header, non-empty and within
// the limit, and nothing is read past the end of the stream or in pieces over the limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  size_t last_read_at = 0;
  size_t delivered = 0;
  lf::readFrames(
      [&](void* into, size_t wanted) {
        if (wanted > lf::kMaxPayloadBytes) std::abort();
        if (wanted > size - offset) return false;
        std::memcpy(into, data + offset, wanted);
        last_read_at = offset;
        offset += wanted;
        return true;
      },
      [&](std::string payload) {
        if (payload.empty() || payload.size() > lf::kMaxPayloadBytes) std::abort();
        if (last_read_at < lf::kHeaderBytes) std::abort();
        if (payload.compare(0, payload.size(), reinterpret_cast<const char*>(data) + last_read_at,
                            payload.size()) != 0) {
          std::abort();
        }
        if (lf::get32(data + last_read_at - 4) != payload.size()) std::abort();
        delivered += payload.size() + lf::kHeaderBytes;
      });
  if (delivered > size) std::abort();
  return 0;
}
