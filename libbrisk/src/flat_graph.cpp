#include "flat_graph.h"

namespace Brisk::Flat {

namespace {

// Ids whose slot lies up to this far beyond four times the filings go in the table; others in
// the hash.
constexpr qint64 kDenseSlack = 4096;

}  // namespace

Filed& IdIndex::entry(qint32 id) {
  if (!inTable(id) && slot(id) <= 4 * static_cast<quint64>(filings_) + kDenseSlack) {
    const size_t grown = std::max<size_t>(slot(id) + 1, 2 * table_.size());
    table_.resize(grown);
    // Ids filed in the hash before the table reached them move into it, so that an id in
    // the table's range is looked up there alone.
    for (auto other = others_.begin(); other != others_.end();) {
      if (inTable(other.key())) {
        table_[slot(other.key())] = other.value();
        other = others_.erase(other);
      } else {
        ++other;
      }
    }
  }
  ++filings_;
  return inTable(id) ? table_[slot(id)] : others_[id];
}

const Filed* IdIndex::find(qint32 id) const {
  if (inTable(id)) {
    const Filed& filed = table_[slot(id)];
    return filed.object == kNone && filed.definition == kNone ? nullptr : &filed;
  }
  if (others_.isEmpty()) return nullptr;
  const auto found = others_.constFind(id);
  return found == others_.constEnd() ? nullptr : &found.value();
}

Index Graph::findReference(qint32 id) const {
  const Filed* filed = ids.find(id);
  if (filed == nullptr) return kNone;
  if (filed->definition != kNone) return classes[static_cast<size_t>(filed->definition)].instance;
  return filed->object;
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
