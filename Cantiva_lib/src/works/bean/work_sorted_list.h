#pragma once

#include <QDebug>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "works/bean/work_structure.h"

// Shared handling of the song's four structure lists (tempos, time signatures, keys,
// marks): each is kept sorted by one integer key and holds no two entries with the
// same key when filled through its add operation.
namespace cantiva::sorted_list {

inline int KeyOf(const Tempo& entry) { return entry.pos(); }
inline int KeyOf(const Beat& entry) { return entry.bar_index(); }
inline int KeyOf(const Tone& entry) { return entry.bar_index(); }
inline int KeyOf(const SongMark& entry) { return entry.pos(); }

template <typename T>
bool ContainsKey(const QList<std::shared_ptr<T>>& list, int key) {
  return std::any_of(list.cbegin(), list.cend(),
                     [key](const auto& entry) { return KeyOf(*entry) == key; });
}

template <typename T>
void Sort(QList<std::shared_ptr<T>>& list) {
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return KeyOf(*a) < KeyOf(*b); });
}

// Appends and sorts unless the list already has an entry with the same key.
template <typename T>
bool AddUnique(QList<std::shared_ptr<T>>& list, const std::shared_ptr<T>& entry) {
  if (!entry || ContainsKey(list, KeyOf(*entry))) return false;
  list.append(entry);
  Sort(list);
  return true;
}

template <typename T>
bool IsValidIndex(const QList<std::shared_ptr<T>>& list, int index) {
  return index >= 0 && index < list.size();
}

// Writes `message` followed by `index` to the debug channel.
inline void LogInvalidIndex(const char* message, int index) {
  qDebug().noquote().nospace() << message << index;
}

// The entry at `index`, or null after writing `message` and the index.
template <typename T>
std::shared_ptr<T> EntryAt(const QList<std::shared_ptr<T>>& list, int index, const char* message) {
  if (IsValidIndex(list, index)) return list[index];
  LogInvalidIndex(message, index);
  return nullptr;
}

// Removes the entry at `index`; false after writing `message` and the index.
template <typename T>
bool RemoveAt(QList<std::shared_ptr<T>>& list, int index, const char* message) {
  if (!IsValidIndex(list, index)) {
    LogInvalidIndex(message, index);
    return false;
  }
  list.removeAt(index);
  return true;
}

// The last entry (scanning from the end) whose key is at or before `key`, or null.
template <typename T>
std::shared_ptr<T> LastAtOrBefore(const QList<std::shared_ptr<T>>& list, int64_t key) {
  for (auto it = list.crbegin(); it != list.crend(); ++it) {
    if (KeyOf(**it) <= key) return *it;
  }
  return nullptr;
}

}  // namespace cantiva::sorted_list
