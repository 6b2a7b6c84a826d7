#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cantiva::wire {

// A stretch of bytes held elsewhere (a mapped file, a string).
struct ByteRange {
  const char* data = nullptr;
  size_t size = 0;

  const char* end() const { return data + size; }
};

enum class WireType : uint8_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kFixed32 = 5,
};

// One field of a message as it lies in the bytes.
struct Field {
  uint32_t number = 0;
  WireType type = WireType::kVarint;
  // The value of a varint field; the low 32 or all 64 bits of a fixed one.
  uint64_t number_value = 0;
  // The contents of a length-delimited field.
  ByteRange contents;
  // The whole field, tag included, for copying it on unchanged.
  ByteRange whole;
};

// Reads the fields of one serialized message in order. It knows only the plainest form of
// the wire format: fields numbered from 1, of the four wire types above, with tags and
// lengths of at most five bytes and varints of at most ten. Anything else (groups, field 0,
// an overlong or cut-off value) stops it as irregular, so that a caller can hand such bytes
// to the full parser, which knows every form they may take.
class WireReader {
 public:
  explicit WireReader(ByteRange bytes) : next_(bytes.data), end_(bytes.end()) {}

  // Reads the next field into |field|; false at the end of the bytes or where they turn
  // irregular.
  bool Next(Field* field) {
    if (irregular_ || next_ == end_) return false;
    // Almost every field of a project is a one-byte tag with a one-byte length.
    const auto tag = static_cast<uint8_t>(*next_);
    if (end_ - next_ >= 2 &&
        (tag & kWireTypeMask) == static_cast<uint8_t>(WireType::kLengthDelimited) &&
        tag < kVarintMoreBit && tag >= kFirstNumberedTag &&
        static_cast<uint8_t>(next_[1]) < kVarintMoreBit &&
        static_cast<uint8_t>(next_[1]) <= end_ - next_ - 2) {
      field->number = tag >> kWireTypeBits;
      field->type = WireType::kLengthDelimited;
      field->contents = {next_ + 2, static_cast<uint8_t>(next_[1])};
      field->whole = {next_, field->contents.size + 2};
      next_ = field->contents.end();
      return true;
    }
    return NextInGeneral(field);
  }
  // Whether reading stopped on irregular bytes rather than at their end.
  bool irregular() const { return irregular_; }

 private:
  static constexpr uint8_t kWireTypeBits = 3;
  static constexpr uint8_t kWireTypeMask = (1u << kWireTypeBits) - 1;
  static constexpr uint8_t kVarintMoreBit = 0x80;
  // The smallest tag of field 1.
  static constexpr uint8_t kFirstNumberedTag = 1u << kWireTypeBits;

  bool NextInGeneral(Field* field);
  bool ReadVarint(int max_bytes, uint64_t* value);
  bool Stop() {
    irregular_ = true;
    return false;
  }

  const char* next_;
  const char* end_;
  bool irregular_ = false;
};

// Gathers whole fields, tags included, into |bytes|, appending neighbouring fields in one
// go. Flush() appends what is still gathered.
class FieldCopier {
 public:
  explicit FieldCopier(std::string* bytes) : bytes_(bytes) {}

  void Add(const Field& field);
  void Flush();

 private:
  std::string* bytes_;
  ByteRange pending_;
};

}  // namespace cantiva::wire
