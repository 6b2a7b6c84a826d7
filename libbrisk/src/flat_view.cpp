/*
 * Gives typed, read-only access to the objects of a graph. A member key becomes a position in the
 * object's class, the value there is sorted into null, bare value or node, and the typed readers
 * accept or refuse the result. A missing member counts as null, which reads successfully as an
 * empty result; a value of another type returns false and leaves the output as it was. Objects
 * index the graph unchecked, so test them with isNull() first. Const reads fill the position cache
 * without locking, so a View belongs to one thread at a time.
 */
#include "flat_view.h"

#include <limits>

#include "primitive_codec.h"

namespace Brisk::Flat {

namespace {

// A bool is decoded as a byte and compared with zero, so any nonzero byte reads as true.
template <typename T>
using Native = std::conditional_t<std::is_same_v<T, bool>, quint8, T>;

}  // namespace

// The cache has one row of MelaKey::Count entries per class and is sized only here, so the graph
// must have all its classes by now, and must outlive the view.
View::View(const Graph& graph)
    : graph_(graph), positions_(graph.classes.size() * MelaKey::Count, kUnresolved) {}

View::Object View::root() const {
  if (!graph_.header.has_value()) return kNone;
  const Index found = graph_.findReference(graph_.header->rootId);
  if (found == kNone || graph_.nodes[static_cast<size_t>(found)].type != AbstractObject::Mapping) {
    return kNone;
  }
  return found;
}

const QString& View::className(Object object) const {
  const Node& node = graph_.nodes[static_cast<size_t>(object)];
  return graph_.classes[static_cast<size_t>(node.classIndex)].classInfo.name;
}

// A value that resolves to no node is reported as Null, just like an absent member.
View::Found View::classify(const Value& value) const {
  if (value.kind == Value::Primitive) return {Found::Primitive, &value, kNone};
  const Index node = graph_.resolve(value);
  if (node == kNone) return {};
  return {Found::Node, &value, node};
}

View::Found View::member(Object object, const MelaKey& key) const {
  const Node& node = graph_.nodes[static_cast<size_t>(object)];
  qint16& position = positions_[static_cast<size_t>(node.classIndex) * MelaKey::Count + key.id];
  if (position == kUnresolved) {
    // The last member of a name is the one that counts, as in a map filled in order.
    const QList<QString>& names = graph_.classes[static_cast<size_t>(node.classIndex)].slotNames;
    // For names a, b, a the key a gives 2. A position above 32767 does not fit the cache and
    // counts as absent.
    const qsizetype found = names.lastIndexOf(key.stored);
    position = found >= 0 && found <= std::numeric_limits<qint16>::max()
                   ? static_cast<qint16>(found)
                   : kAbsent;
  }
  // The position comes from the class but the values from the instance, so position 4 in an
  // instance holding 3 values reads as null.
  if (position == kAbsent || position >= node.count) return {};
  return classify(graph_.values[static_cast<size_t>(node.first + position)]);
}

template <typename T>
bool View::readNumber(Object object, const MelaKey& key, T& out) const {
  const Found found = member(object, key);
  if (found.kind == Found::Null) {
    out = T();
    return true;
  }
  // The stored type must match exactly; nothing is widened, so an int member cannot be read as a
  // double.
  if (found.kind != Found::Primitive || found.value->type != kPrimitiveTypeOf<T>) return false;
  const auto native = PrimitiveCodec::fromBits<Native<T>>(found.value->bits);
  if constexpr (std::is_same_v<T, bool>) {
    out = native != 0;
  } else {
    out = native;
  }
  return true;
}

bool View::read(Object object, const MelaKey& key, bool& out) const {
  return readNumber(object, key, out);
}

bool View::read(Object object, const MelaKey& key, int& out) const {
  return readNumber(object, key, out);
}

bool View::read(Object object, const MelaKey& key, float& out) const {
  return readNumber(object, key, out);
}

bool View::read(Object object, const MelaKey& key, double& out) const {
  return readNumber(object, key, out);
}

bool View::memberNode(Object object, const MelaKey& key, AbstractObject::Type type,
                      Index& out) const {
  const Found found = member(object, key);
  if (found.kind == Found::Null) {
    out = kNone;
    return true;
  }
  if (found.kind != Found::Node || graph_.nodes[static_cast<size_t>(found.node)].type != type) {
    return false;
  }
  out = found.node;
  return true;
}

bool View::read(Object object, const MelaKey& key, QString& out) const {
  Index string = kNone;
  if (!memberNode(object, key, AbstractObject::String, string)) return false;
  out = string == kNone
            ? QString()
            : graph_.texts[static_cast<size_t>(graph_.nodes[static_cast<size_t>(string)].text)];
  return true;
}

bool View::readObject(Object object, const MelaKey& key, Object& out) const {
  return memberNode(object, key, AbstractObject::Mapping, out);
}

bool View::readObjectList(Object object, const MelaKey& key, List& out) const {
  return memberNode(object, key, AbstractObject::ObjectList, out.node);
}

bool View::readBytes(Object object, const MelaKey& key, Bytes& out) const {
  Index array = kNone;
  if (!memberNode(object, key, AbstractObject::PrimitiveList, array)) return false;
  if (array == kNone) {
    out = {};
    return true;
  }
  const Node& node = graph_.nodes[static_cast<size_t>(array)];
  if (node.primitiveType != PrimitiveTypeEnumeration::Byte) return false;
  out = graph_.bytes(node);
  return true;
}

qsizetype View::size(const List& list) const {
  return list.node == kNone ? 0 : graph_.nodes[static_cast<size_t>(list.node)].count;
}

// False means a null element; true with kNone means one that is no instance, such as a string. The
// list must not be null, and index must be below size().
bool View::element(const List& list, qsizetype index, Object& instance) const {
  const Node& node = graph_.nodes[static_cast<size_t>(list.node)];
  const Found found = classify(graph_.values[static_cast<size_t>(node.first + index)]);
  if (found.kind == Found::Null) return false;
  const bool isInstance =
      found.kind == Found::Node &&
      graph_.nodes[static_cast<size_t>(found.node)].type == AbstractObject::Mapping;
  instance = isInstance ? found.node : kNone;
  return true;
}

}  // namespace Brisk::Flat
