#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace cantiva {

// Hashes QString keys the way Qt's own containers do.
struct QStringKeyHash {
  size_t operator()(const QString& key) const { return qHash(key); }
};

template <typename K>
struct LRUCacheKeyHash : std::hash<K> {};
template <>
struct LRUCacheKeyHash<QString> : QStringKeyHash {};

// A least-recently-used cache of at most `capacity` entries: Get and Put count as a use,
// a Put of a new key into a full cache first evicts the entry used longest ago. Constant
// average time per operation. No lock of its own.
template <typename K, typename V>
class LRUCache {
 public:
  explicit LRUCache(int capacity) : capacity_(capacity) { index_.max_load_factor(1.0f); }

  // The value, or an empty value when the key is absent.
  V Get(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return V();
    recency_.splice(recency_.begin(), recency_, found->second);
    return found->second->second;
  }

  void Put(const K& key, const V& value) {
    const auto found = index_.find(key);
    if (found != index_.end()) {
      recency_.erase(found->second);
    } else if (static_cast<int>(recency_.size()) >= capacity_ && !recency_.empty()) {
      index_.erase(recency_.back().first);
      recency_.pop_back();
    }
    recency_.emplace_front(key, value);
    index_[key] = recency_.begin();
  }

  // Empties the list and the index; the capacity stays.
  void Clear() {
    recency_.clear();
    index_.clear();
  }

  int capacity() const { return capacity_; }
  int size() const { return static_cast<int>(recency_.size()); }

 private:
  using Entry = std::pair<K, V>;

  int capacity_;
  std::list<Entry> recency_;  // most recently used first
  std::unordered_map<K, typename std::list<Entry>::iterator, LRUCacheKeyHash<K>> index_;
};

}  // namespace cantiva
