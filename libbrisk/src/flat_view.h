#pragma once

#include <QByteArrayView>
#include <vector>

#include "flat_graph.h"
#include "mela_keys.h"

namespace Brisk::Flat {

// The legacy model's reading of a flat graph, with the same answers as RegistryView gives
// for the registry built from the graph. A member is found by its position in its class,
// looked up by name once per class and member.
class View {
 public:
  using Object = Index;
  struct List {
    Index node = kNone;
  };
  using Bytes = QByteArrayView;

  explicit View(const Graph& graph);

  Object root() const;
  static bool isNull(Object object) { return object == kNone; }
  const QString& className(Object object) const;

  bool read(Object object, const MelaKey& key, bool& out) const;
  bool read(Object object, const MelaKey& key, int& out) const;
  bool read(Object object, const MelaKey& key, float& out) const;
  bool read(Object object, const MelaKey& key, double& out) const;
  bool read(Object object, const MelaKey& key, QString& out) const;
  bool readObject(Object object, const MelaKey& key, Object& out) const;
  bool readObjectList(Object object, const MelaKey& key, List& out) const;
  bool readBytes(Object object, const MelaKey& key, Bytes& out) const;

  qsizetype size(const List& list) const;
  bool element(const List& list, qsizetype index, Object& instance) const;

 private:
  // What a member or element stands for: nothing, a bare value, or a node.
  struct Found {
    enum Kind { Null, Primitive, Node } kind = Null;
    const Value* value = nullptr;
    Index node = kNone;
  };

  Found member(Object object, const MelaKey& key) const;
  Found classify(const Value& value) const;
  // The node a member holds when it is of |type|; kNone with true when it is null.
  bool memberNode(Object object, const MelaKey& key, AbstractObject::Type type, Index& out) const;
  template <typename T>
  bool readNumber(Object object, const MelaKey& key, T& out) const;

  static constexpr qint16 kUnresolved = -2;
  static constexpr qint16 kAbsent = -1;

  const Graph& graph_;
  // Per class and member key: the member's position, kAbsent, or kUnresolved.
  mutable std::vector<qint16> positions_;
};

}  // namespace Brisk::Flat
