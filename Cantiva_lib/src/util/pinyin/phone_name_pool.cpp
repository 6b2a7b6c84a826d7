#include "util/pinyin/phone_name_pool.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace cantiva {

QByteArray PooledPhoneName(const QByteArray& name) {
  if (name.isNull()) return name;
  // Nodes of an unordered set never move, so the texts stay where they are for the process.
  static std::mutex pooling;
  static auto* pool = new std::unordered_set<std::string>();
  std::lock_guard lock(pooling);
  const std::string& kept =
      *pool->emplace(name.constData(), static_cast<size_t>(name.size())).first;
  return QByteArray::fromRawData(kept.c_str(), static_cast<qsizetype>(kept.size()));
}

}  // namespace cantiva
