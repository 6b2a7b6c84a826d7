/*
 * Answers typed questions about a registry's objects by handing each member lookup to the registry
 * under the key's stored name. Navigation starts at root() and goes on through readObject,
 * readObjectList and element; the instances these yield are passed back in to read their own
 * members. The four number overloads share readNumber, which adds the type check, while the
 * string, object, list and byte readers return the registry's answer as it is. The view holds only
 * a reference, so the registry must outlive it.
 */
#include "registry_view.h"

#include "brisk/primitive_value.h"

namespace Brisk {

namespace {

// The class instance an object stands for, or null when it is none (a string, a list, ...).
QSharedPointer<MappingObject> asInstance(const QSharedPointer<AbstractObject>& object) {
  if (object.isNull()) return {};
  if (object->type == AbstractObject::Mapping) return object.staticCast<MappingObject>();
  // A class member object wraps its mapping; handing out the inner one lets callers treat both
  // kinds alike.
  if (object->type == AbstractObject::ClassMember) {
    return object.staticCast<ClassMemberObject>()->mapping;
  }
  return {};
}

template <typename T>
T valueOf(const PrimitiveValue& value);
template <>
bool valueOf<bool>(const PrimitiveValue& value) {
  return value.toBool();
}
template <>
int valueOf<int>(const PrimitiveValue& value) {
  return value.toInt32();
}
template <>
float valueOf<float>(const PrimitiveValue& value) {
  return value.toSingle();
}
template <>
double valueOf<double>(const PrimitiveValue& value) {
  return value.toDouble();
}

}  // namespace

RegistryView::Object RegistryView::root() const {
  if (registry_.header.isNull()) return {};
  return asInstance(registry_.findReference(registry_.header->rootId));
}

// The object must not be null, since its members are read straight away. On false, out keeps its
// old value: an Int32 member asked for as a double is refused, not converted.
template <typename T>
bool RegistryView::readNumber(const Object& object, const MelaKey& key, T& out) const {
  PrimitiveValue value;
  if (!registry_.findPrimitive(object->members, key.stored, value)) return false;
  // An invalid value stands for no number and reads as zero. This has to come before the type
  // check, which would otherwise refuse it.
  if (!value.isValid()) {
    out = T();
    return true;
  }
  if (value.type() != kPrimitiveTypeOf<T>) return false;
  out = valueOf<T>(value);
  return true;
}

bool RegistryView::read(const Object& object, const MelaKey& key, bool& out) const {
  return readNumber(object, key, out);
}

bool RegistryView::read(const Object& object, const MelaKey& key, int& out) const {
  return readNumber(object, key, out);
}

bool RegistryView::read(const Object& object, const MelaKey& key, float& out) const {
  return readNumber(object, key, out);
}

bool RegistryView::read(const Object& object, const MelaKey& key, double& out) const {
  return readNumber(object, key, out);
}

bool RegistryView::read(const Object& object, const MelaKey& key, QString& out) const {
  return registry_.findString(object->members, key.stored, out);
}

bool RegistryView::readObject(const Object& object, const MelaKey& key, Object& out) const {
  return registry_.findObject(object->members, key.stored, out);
}

bool RegistryView::readObjectList(const Object& object, const MelaKey& key, List& out) const {
  return registry_.findObjectList(object->members, key.stored, out);
}

bool RegistryView::readBytes(const Object& object, const MelaKey& key, Bytes& out) const {
  return registry_.findByteArray(object->members, key.stored, PrimitiveTypeEnumeration::Byte, out);
}

// The index must lie within the list, as it is not checked here. The entry is resolved first
// because it may be a reference to an object filed elsewhere. A string entry gives true with a
// null instance, so callers need to test both.
bool RegistryView::element(const List& list, qsizetype index, Object& instance) const {
  const QSharedPointer<AbstractObject> element = registry_.resolveReference(list[index]);
  if (element.isNull()) return false;
  instance = asInstance(element);
  return true;
}

}  // namespace Brisk
