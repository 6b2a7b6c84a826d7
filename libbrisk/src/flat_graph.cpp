#include "flat_graph.h"

namespace Brisk::Flat {

namespace {

// Ids up to this many beyond twice the count held go in the table; larger ones in the hash.
constexpr qint64 kDenseSlack = 4096;

}  // namespace

void IdIndex::insert(qint32 id, Index index) {
  const bool dense = id > 0 && id <= 2 * static_cast<qint64>(size_) + kDenseSlack;
  if (find(id) == kNone) ++size_;
  if (!dense) {
    sparse_.insert(id, index);
    return;
  }
  if (static_cast<size_t>(id) >= dense_.size()) {
    dense_.resize(std::max<size_t>(static_cast<size_t>(id) + 1, 2 * dense_.size()), kNone);
  }
  dense_[static_cast<size_t>(id)] = index;
  if (!sparse_.isEmpty()) sparse_.remove(id);
}

Index IdIndex::find(qint32 id) const {
  if (id > 0 && static_cast<size_t>(id) < dense_.size() &&
      dense_[static_cast<size_t>(id)] != kNone) {
    return dense_[static_cast<size_t>(id)];
  }
  return sparse_.isEmpty() ? kNone : sparse_.value(id, kNone);
}

Index Graph::findReference(qint32 id) const {
  const Index definition = classIds.find(id);
  if (definition != kNone) return classes[static_cast<size_t>(definition)].instance;
  return objectIds.find(id);
}

Index Graph::resolve(const Value& value) const {
  switch (value.kind) {
    case Value::Node:
      return value.ref;
    case Value::Deferred:
      return findReference(value.ref);
    default:
      return kNone;
  }
}

QByteArrayView Graph::bytes(const Node& node) const {
  return QByteArrayView(data + node.first, node.count);
}

}  // namespace Brisk::Flat
