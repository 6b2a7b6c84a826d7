#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace smf::detail {

// Reads big-endian values and variable-length quantities from a byte range; every read checks
// the bytes left and gives nullopt rather than reading past the end.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* begin, size_t size) : data_(begin), size_(size) {}

  size_t left() const { return size_ - offset_; }
  bool atEnd() const { return offset_ == size_; }
  const uint8_t* here() const { return data_ + offset_; }

  std::optional<uint8_t> byte();
  std::optional<uint8_t> peek() const;
  std::optional<uint32_t> bigEndian(int bytes);
  // At most four bytes, as the format allows.
  std::optional<uint32_t> variableLength();
  // Moves past `count` bytes; false (and nothing moved) when fewer are left.
  bool skip(size_t count);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace smf::detail
