#pragma once

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace cantiva {

// A read-only table from short byte strings (syllables, phone names) to values, flat and
// open-addressed: a lookup hashes the few bytes of its key and compares one or two entries,
// without allocating. Built once from rows in which the first row of a key wins.
template <typename Value>
class ShortKeyIndex {
 public:
  ShortKeyIndex() = default;
  explicit ShortKeyIndex(const std::vector<std::pair<QByteArray, Value>>& rows) {
    // At most half full, so that probe runs stay short.
    const size_t capacity = std::bit_ceil(std::max<size_t>(rows.size() * 2, 16));
    slots_.assign(capacity, kEmpty);
    mask_ = capacity - 1;
    for (const auto& [key, value] : rows) {
      size_t slot = Hash(View(key)) & mask_;
      while (slots_[slot] != kEmpty && View(entries_[slots_[slot]].first) != View(key)) {
        slot = (slot + 1) & mask_;
      }
      if (slots_[slot] != kEmpty) continue;
      slots_[slot] = static_cast<uint32_t>(entries_.size());
      entries_.emplace_back(key, value);
    }
  }

  const Value* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    for (size_t slot = Hash(key) & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
      const auto& entry = entries_[slots_[slot]];
      if (View(entry.first) == key) return &entry.second;
    }
    return nullptr;
  }
  const Value* find(const QByteArray& key) const { return find(View(key)); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  static std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  // FNV-1a: keys are a few bytes long, so a byte loop beats anything cleverer.
  static size_t Hash(std::string_view key) {
    uint64_t hash = 14695981039346656037ull;
    for (char byte : key) {
      hash = (hash ^ static_cast<uint8_t>(byte)) * 1099511628211ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
  }

  std::vector<std::pair<QByteArray, Value>> entries_;
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

}  // namespace cantiva
