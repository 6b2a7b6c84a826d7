#include "brisk/nrbf_registry.h"

namespace Brisk {

NrbfRegistry::NrbfRegistry() = default;

void NrbfRegistry::reset() { *this = NrbfRegistry(); }

QSharedPointer<AbstractObject> NrbfRegistry::findReference(int id) const {
  const auto definition = classes.constFind(id);
  if (definition != classes.constEnd() && !definition.value().isNull()) {
    return definition.value()->mapping;
  }
  return objects.value(id);
}

QSharedPointer<AbstractObject> NrbfRegistry::resolveReference(
    QSharedPointer<AbstractObject> object) const {
  // A chain of references can only pass through deferred entries of the maps; the bound
  // stops a chain that loops back on itself.
  for (qsizetype step = 0; !object.isNull(); ++step) {
    if (object->type == AbstractObject::OneOrMoreNull) return {};
    if (object->type != AbstractObject::DeferredReference) return object;
    if (step > objects.size() + classes.size()) return {};
    object = findReference(qSharedPointerCast<DeferredReferenceObject>(object)->idRef);
  }
  return object;
}

QSharedPointer<AbstractObject> NrbfRegistry::findRealObject(const Members& members,
                                                            const QString& name) const {
  return resolveReference(members.value(name));
}

namespace {

// The shared shape of the typed lookups: null clears, the expected type fills, any other
// type refuses and leaves the output alone.
template <typename Output, typename Fill>
bool lookup(const QSharedPointer<AbstractObject>& found, Output& output, Fill fill) {
  if (found.isNull()) {
    output = Output();
    return true;
  }
  return fill(found);
}

}  // namespace

bool NrbfRegistry::findString(const Members& members, const QString& name, QString& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type != AbstractObject::String) return false;
    output = qSharedPointerCast<StringObject>(found)->value;
    return true;
  });
}

bool NrbfRegistry::findPrimitive(const Members& members, const QString& name,
                                 PrimitiveValue& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type != AbstractObject::Primitive) return false;
    output = qSharedPointerCast<PrimitiveObject>(found)->value;
    return true;
  });
}

bool NrbfRegistry::findObject(const Members& members, const QString& name,
                              QSharedPointer<MappingObject>& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type == AbstractObject::Mapping) {
      output = qSharedPointerCast<MappingObject>(found);
      return true;
    }
    if (found->type == AbstractObject::ClassMember) {
      output = qSharedPointerCast<ClassMemberObject>(found)->mapping;
      return true;
    }
    return false;
  });
}

bool NrbfRegistry::findStringList(const Members& members, const QString& name,
                                  QList<QString>& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type != AbstractObject::StringList) return false;
    output = qSharedPointerCast<StringListObject>(found)->values;
    return true;
  });
}

bool NrbfRegistry::findPrimitiveList(const Members& members, const QString& name,
                                     PrimitiveValueArray& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type != AbstractObject::PrimitiveList) return false;
    output = qSharedPointerCast<PrimitiveListObject>(found)->values;
    return true;
  });
}

bool NrbfRegistry::findObjectList(const Members& members, const QString& name,
                                  QList<QSharedPointer<AbstractObject>>& output) const {
  return lookup(findRealObject(members, name), output, [&](const auto& found) {
    if (found->type != AbstractObject::ObjectList) return false;
    output = qSharedPointerCast<ObjectListObject>(found)->values;
    return true;
  });
}

bool NrbfRegistry::findByteArray(const Members& members, const QString& name,
                                 PrimitiveTypeEnumeration type, QByteArray& output) const {
  PrimitiveValueArray array;
  if (!findPrimitiveList(members, name, array)) return false;
  if (array.type() == PrimitiveTypeEnumeration::None) {
    output.clear();
    return true;
  }
  if (array.type() != type) return false;
  output = array.toByteArray();
  return true;
}

}  // namespace Brisk
