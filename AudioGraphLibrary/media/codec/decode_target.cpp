#include "media/codec/decode_target.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "media/memory/huge_pages.h"

namespace media {

namespace {

// The first allocation of a growing buffer: one second of stereo at the engine rate.
constexpr std::uint64_t kFirstGrowingCapacity = 2 * 48000;
// Each growth copies what was decoded into a new block: growing fourfold copies a third of the
// audio in all, where doubling copies all of it. The room not yet written is not faulted in, so
// memory still follows the decoded audio.
constexpr std::uint64_t kGrowthFactor = 4;

}  // namespace

DecodeTarget DecodeTarget::Fixed(std::uint64_t count) {
  auto* data = static_cast<float*>(std::calloc(std::max<std::uint64_t>(count, 1), sizeof(float)));
  return DecodeTarget(data, data == nullptr ? 0 : count, count, true);
}

DecodeTarget DecodeTarget::Growing(std::uint64_t limit) {
  return DecodeTarget(nullptr, 0, limit, false);
}

DecodeTarget::~DecodeTarget() { std::free(data_); }

DecodeTarget::DecodeTarget(DecodeTarget&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      written_(std::exchange(other.written_, 0)),
      limit_(other.limit_),
      fixed_(other.fixed_),
      overflowed_(other.overflowed_) {}

bool DecodeTarget::reserve(std::uint64_t needed) {
  if (needed <= capacity_) {
    return true;
  }
  if (fixed_) {
    return false;
  }
  const std::uint64_t grown =
      std::min(limit_, std::max({needed, capacity_ * kGrowthFactor, kFirstGrowingCapacity}));
  // A new block rather than realloc: the allocator would copy into pages it hands out one fault
  // at a time, while a block advised before the copy is faulted in huge pages where large.
  auto* data = static_cast<float*>(std::malloc(grown * sizeof(float)));
  if (data == nullptr) {
    return false;
  }
  AdviseHugePages(data, grown * sizeof(float));
  if (written_ > 0) {
    std::memcpy(data, data_, written_ * sizeof(float));
  }
  std::free(data_);
  data_ = data;
  capacity_ = grown;
  return true;
}

bool DecodeTarget::append(const float* values, std::uint64_t count) {
  const std::uint64_t room = limit_ - std::min(written_, limit_);
  std::uint64_t taken = std::min(count, room);
  if (!reserve(written_ + taken)) {
    taken = capacity_ - written_;
  }
  if (taken > 0) {
    std::memcpy(data_ + written_, values, taken * sizeof(float));
    written_ += taken;
  }
  if (taken < count) {
    overflowed_ = true;
    return false;
  }
  return true;
}

float* DecodeTarget::release() {
  if (!fixed_ && data_ != nullptr && written_ < capacity_) {
    auto* trimmed = static_cast<float*>(
        std::realloc(data_, std::max<std::uint64_t>(written_, 1) * sizeof(float)));
    if (trimmed != nullptr) {
      data_ = trimmed;
    }
  }
  capacity_ = 0;
  written_ = 0;
  return std::exchange(data_, nullptr);
}

}  // namespace media
