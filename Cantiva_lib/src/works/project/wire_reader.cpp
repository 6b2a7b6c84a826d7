/*
 * Decodes the protobuf fields that Next() does not handle inline, and joins copied fields into
 * runs. A failure ends in Stop(), whose flag makes later Next() calls return false. Fields point
 * into the caller's bytes, so these must outlive the fields and whatever FieldCopier has yet to
 * flush.
 */
#include "works/project/wire_reader.h"

#include <cstring>
#include <limits>

namespace cantiva::wire {

namespace {

constexpr int kMaxTagBytes = 5;
constexpr int kMaxVarintBytes = 10;
constexpr int kVarintPayloadBits = 7;
constexpr uint8_t kVarintPayloadMask = 0x7f;
// The tenth byte of a varint holds the 64th bit alone.
constexpr uint8_t kMaxLastVarintByte = 1;

}  // namespace

// Lowest seven bits come first: bytes 0xAC 0x02 give 44 + (2 << 7) = 300. |value| is set only on
// success.
bool WireReader::ReadVarint(int max_bytes, uint64_t* value) {
  uint64_t result = 0;
  for (int i = 0; i < max_bytes; ++i) {
    if (next_ == end_) return Stop();
    const auto byte = static_cast<uint8_t>(*next_++);
    if (i == kMaxVarintBytes - 1 && byte > kMaxLastVarintByte) return Stop();
    result |= static_cast<uint64_t>(byte & kVarintPayloadMask) << (kVarintPayloadBits * i);
    if ((byte & kVarintMoreBit) == 0) {
      *value = result;
      return true;
    }
  }
  return Stop();
}

bool WireReader::NextInGeneral(Field* field) {
  const char* const start = next_;
  uint64_t tag = 0;
  // Five bytes carry 35 bits, so a tag can still exceed 32 and needs the range check.
  if (!ReadVarint(kMaxTagBytes, &tag) || tag > std::numeric_limits<uint32_t>::max()) {
    return Stop();
  }
  field->number = static_cast<uint32_t>(tag >> kWireTypeBits);
  if (field->number == 0) return Stop();
  const auto type = static_cast<uint32_t>(tag & kWireTypeMask);
  switch (type) {
    case static_cast<uint32_t>(WireType::kVarint):
      if (!ReadVarint(kMaxVarintBytes, &field->number_value)) return false;
      break;
    case static_cast<uint32_t>(WireType::kFixed64):
    case static_cast<uint32_t>(WireType::kFixed32): {
      const size_t width = type == static_cast<uint32_t>(WireType::kFixed64) ? 8 : 4;
      if (static_cast<size_t>(end_ - next_) < width) return Stop();
      // The wire format is little-endian, as is every machine this program runs on.
      field->number_value = 0;
      // With a width of four, the upper half keeps the zero set above.
      std::memcpy(&field->number_value, next_, width);
      next_ += width;
      break;
    }
    case static_cast<uint32_t>(WireType::kLengthDelimited): {
      uint64_t length = 0;
      if (!ReadVarint(kMaxTagBytes, &length)) return false;
      // Compared with the bytes left, since next_ + length could point past the end.
      if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
          length > static_cast<uint64_t>(end_ - next_)) {
        return Stop();
      }
      field->contents = {next_, static_cast<size_t>(length)};
      next_ += length;
      break;
    }
    default:
      return Stop();
  }
  field->type = static_cast<WireType>(type);
  field->whole = {start, static_cast<size_t>(next_ - start)};
  return true;
}

void FieldCopier::Add(const Field& field) {
  // A field that starts where the run ends only lengthens it; a skipped field leaves a gap and
  // forces a flush.
  if (pending_.data != nullptr && pending_.end() == field.whole.data) {
    pending_.size += field.whole.size;
    return;
  }
  Flush();
  pending_ = field.whole;
}

// Needed after the last Add(), as no destructor appends the final run.
void FieldCopier::Flush() {
  if (pending_.data != nullptr) bytes_->append(pending_.data, pending_.size);
  pending_ = {};
}

}  // namespace cantiva::wire
