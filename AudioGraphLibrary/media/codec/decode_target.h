#pragma once

#include <cstdint>

namespace media {

// Where a full read puts its float values: a buffer from the C allocator that either has a fixed
// length asked for by the caller (zero-filled, cut when full) or grows with the audio actually
// decoded up to a limit. Memory therefore follows the decoded audio, never a length a container
// claims.
class DecodeTarget {
 public:
  // A zero-filled buffer of exactly `count` values; false from valid() when it cannot be had.
  static DecodeTarget Fixed(std::uint64_t count);
  // An empty buffer that grows as values arrive, never beyond `limit` values.
  static DecodeTarget Growing(std::uint64_t limit);

  ~DecodeTarget();
  DecodeTarget(DecodeTarget&& other) noexcept;
  DecodeTarget& operator=(DecodeTarget&&) = delete;
  DecodeTarget(const DecodeTarget&) = delete;
  DecodeTarget& operator=(const DecodeTarget&) = delete;

  bool valid() const { return data_ != nullptr || !fixed_; }
  // Appends up to `count` values. False when the target took less than it was given: a fixed
  // buffer is full, a growing one reached its limit or could not grow.
  bool append(const float* values, std::uint64_t count);
  // True once a fixed buffer holds its whole length.
  bool full() const { return fixed_ && written_ >= limit_; }
  // True when values were offered that the limit or the allocator refused.
  bool overflowed() const { return overflowed_; }
  std::uint64_t written() const { return written_; }
  // The length the caller gets: the fixed length, or the values decoded.
  std::uint64_t length() const { return fixed_ ? limit_ : written_; }

  // Hands the buffer over (trimmed to length(); free it with std::free).
  float* release();

 private:
  DecodeTarget(float* data, std::uint64_t capacity, std::uint64_t limit, bool fixed)
      : data_(data), capacity_(capacity), limit_(limit), fixed_(fixed) {}
  bool reserve(std::uint64_t needed);

  float* data_ = nullptr;
  std::uint64_t capacity_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t limit_ = 0;
  bool fixed_ = false;
  bool overflowed_ = false;
};

}  // namespace media
