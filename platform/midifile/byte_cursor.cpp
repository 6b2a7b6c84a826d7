/*
 * Reads values from the front of a byte range, moving the offset past each one.
 */
#include "byte_cursor.h"

namespace smf::detail {

namespace {

constexpr int kMaxVariableLengthBytes = 4;
constexpr uint8_t kContinueBit = 0x80;
constexpr uint8_t kValueBits = 0x7F;

}  // namespace

std::optional<uint8_t> ByteCursor::byte() {
  if (atEnd()) return std::nullopt;
  return data_[offset_++];
}

std::optional<uint8_t> ByteCursor::peek() const {
  if (atEnd()) return std::nullopt;
  return data_[offset_];
}

std::optional<uint32_t> ByteCursor::bigEndian(int bytes) {
  // Checked before the loop, so a short read moves nothing. The bytes 01 E0 give (1 << 8) | 0xE0 =
  // 480.
  if (left() < static_cast<size_t>(bytes)) return std::nullopt;
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | data_[offset_++];
  return value;
}

std::optional<uint32_t> ByteCursor::variableLength() {
  uint32_t value = 0;
  for (int i = 0; i < kMaxVariableLengthBytes; ++i) {
    const auto next = byte();
    if (!next) return std::nullopt;
    // Seven bits per byte, highest first: 83 60 gives (3 << 7) | 0x60 = 480. After a failure,
    // bytes already read stay consumed.
    value = (value << 7) | (*next & kValueBits);
    if ((*next & kContinueBit) == 0) return value;
  }
  return std::nullopt;
}

bool ByteCursor::skip(size_t count) {
  if (left() < count) return false;
  offset_ += count;
  return true;
}

}  // namespace smf::detail
