#include "audio/link_frames.h"

#include <glog/logging.h>

namespace audio::link_frames {

void put32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t get32(const unsigned char* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void readFrames(const ReadExactly& read, const Deliver& deliver) {
  unsigned char header[kHeaderBytes];
  while (read(header, sizeof header)) {
    const std::uint32_t magic = get32(header);
    const std::uint32_t length = get32(header + 4);
    if (magic != kMagic) {
      LOG(WARNING) << "Link frame without its magic number, closing the link";
      return;
    }
    if (length > kMaxPayloadBytes) {
      LOG(WARNING) << "Link frame of " << length << " bytes is over the limit of "
                   << kMaxPayloadBytes << ", closing the link";
      return;
    }
    if (length == 0) continue;
    std::string payload(length, '\0');
    if (!read(payload.data(), length)) return;
    deliver(std::move(payload));
  }
}

}  // namespace audio::link_frames
