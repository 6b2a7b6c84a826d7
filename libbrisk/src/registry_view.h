#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>

#include "brisk/nrbf_registry.h"
#include "mela_keys.h"

namespace Brisk {

// The legacy model's reading of a registry: members by their stored name. Strict about
// types, lenient about absence: an absent or null member reads as empty or zero and answers
// true, a member of another kind answers false. Primitives are never widened.
class RegistryView {
 public:
  using Object = QSharedPointer<MappingObject>;
  using List = QList<QSharedPointer<AbstractObject>>;
  using Bytes = QByteArray;

  explicit RegistryView(const NrbfRegistry& registry) : registry_(registry) {}

  // The instance of the header's root id, or null.
  Object root() const;
  static bool isNull(const Object& object) { return object.isNull(); }
  static QString className(const Object& object) { return object->className; }

  bool read(const Object& object, const MelaKey& key, bool& out) const;
  bool read(const Object& object, const MelaKey& key, int& out) const;
  bool read(const Object& object, const MelaKey& key, float& out) const;
  bool read(const Object& object, const MelaKey& key, double& out) const;
  bool read(const Object& object, const MelaKey& key, QString& out) const;
  bool readObject(const Object& object, const MelaKey& key, Object& out) const;
  bool readObjectList(const Object& object, const MelaKey& key, List& out) const;
  // The bytes of a Byte array.
  bool readBytes(const Object& object, const MelaKey& key, Bytes& out) const;

  static qsizetype size(const List& list) { return list.size(); }
  // False for a null element; else the instance it stands for, null when it is none.
  bool element(const List& list, qsizetype index, Object& instance) const;

 private:
  template <typename T>
  bool readNumber(const Object& object, const MelaKey& key, T& out) const;

  const NrbfRegistry& registry_;
};

}  // namespace Brisk
