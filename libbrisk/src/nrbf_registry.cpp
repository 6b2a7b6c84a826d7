/*
 * Stores the objects, class definitions and libraries of a serialized object graph under their ids
 * and answers typed questions about members. A lookup takes a member by name, follows deferred
 * references through the maps until it reaches a real object or null, and then checks the type.
 * Objects may point at each other in cycles, which reference counting alone can't free, so copies
 * of a registry share one ownership token and the last copy to go empties the containers it can
 * reach. Replacements belong in the filing methods, because these remember the object that was
 * displaced.
 */
#include "brisk/nrbf_registry.h"

#include <QSet>

namespace Brisk {

struct NrbfRegistry::Ownership {
  // Objects that a later one under the same id replaced in the maps, kept until the release.
  QList<QSharedPointer<AbstractObject>> replaced;
};

namespace {

// Empties every container reachable from `roots`, so that no cycle keeps its members alive.
void emptyContainers(QList<QSharedPointer<AbstractObject>> pending) {
  // The worklist takes the place of recursion, so a deep graph doesn't exhaust the stack. Members
  // move to the list before their container is cleared, so the clearing itself destroys nothing.
  // If A and B hold each other, one is emptied, then the other, and their second appearances are
  // dropped through seen.
  QSet<const AbstractObject*> seen;
  while (!pending.isEmpty()) {
    const QSharedPointer<AbstractObject> object = pending.takeLast();
    if (object.isNull() || seen.contains(object.data())) continue;
    seen.insert(object.data());
    switch (object->type) {
      case AbstractObject::Mapping: {
        auto instance = qSharedPointerCast<MappingObject>(object);
        pending.append(instance->members.values());
        instance->members.clear();
        break;
      }
      case AbstractObject::ClassMember: {
        auto definition = qSharedPointerCast<ClassMemberObject>(object);
        pending.append(definition->mapping);
        definition->mapping.reset();
        break;
      }
      case AbstractObject::ObjectList: {
        auto list = qSharedPointerCast<ObjectListObject>(object);
        pending.append(list->values);
        list->values.clear();
        break;
      }
      // The remaining types hold values or ids but no pointers to other objects. A new type that
      // holds such pointers needs a case of its own here.
      default:
        break;
    }
  }
}

}  // namespace

NrbfRegistry::NrbfRegistry() : ownership_(std::make_shared<Ownership>()) {}

NrbfRegistry::NrbfRegistry(const NrbfRegistry& other) = default;

// Leaves the source without a token, so its destructor releases nothing. Filing into the source
// later creates a fresh token.
NrbfRegistry::NrbfRegistry(NrbfRegistry&& other) noexcept
    : objects(std::move(other.objects)),
      classes(std::move(other.classes)),
      libraries(std::move(other.libraries)),
      header(std::move(other.header)),
      ownership_(std::move(other.ownership_)) {}

NrbfRegistry& NrbfRegistry::operator=(const NrbfRegistry& other) {
  // The temporary copy holds the token too. When both sides already share it, the count is at
  // least three, and the release inside the move assignment empties nothing that other still uses.
  if (this != &other) *this = NrbfRegistry(other);
  return *this;
}

NrbfRegistry& NrbfRegistry::operator=(NrbfRegistry&& other) noexcept {
  if (this == &other) return *this;
  release();
  objects = std::move(other.objects);
  classes = std::move(other.classes);
  libraries = std::move(other.libraries);
  header = std::move(other.header);
  ownership_ = std::move(other.ownership_);
  return *this;
}

NrbfRegistry::~NrbfRegistry() { release(); }

void NrbfRegistry::release() noexcept {
  // A count above one means that another copy still uses the same objects. With two copies, the
  // first to be destroyed returns here and the second does the emptying.
  if (!ownership_ || ownership_.use_count() != 1) return;
  QList<QSharedPointer<AbstractObject>> roots = objects.values();
  for (const auto& definition : classes) roots.append(definition);
  roots.append(ownership_->replaced);
  ownership_.reset();
  // The shared objects are emptied in place, so a mapping that a caller keeps beyond the last
  // registry has no members left.
  emptyContainers(std::move(roots));
}

void NrbfRegistry::reset() { *this = NrbfRegistry(); }

void NrbfRegistry::fileObject(qint32 id, const QSharedPointer<AbstractObject>& object) {
  if (!ownership_) ownership_ = std::make_shared<Ownership>();
  const auto filed = objects.constFind(id);
  // Filing the same pointer again replaces nothing. A different pointer puts the old object out of
  // reach of the maps although it may still be part of a cycle, so the release needs it as an
  // extra root.
  if (filed != objects.constEnd() && filed.value() != object) {
    ownership_->replaced.append(filed.value());
  }
  objects.insert(id, object);
}

void NrbfRegistry::fileClass(qint32 id, const QSharedPointer<ClassMemberObject>& definition) {
  if (!ownership_) ownership_ = std::make_shared<Ownership>();
  const auto filed = classes.constFind(id);
  if (filed != classes.constEnd() && filed.value() != definition) {
    ownership_->replaced.append(filed.value());
  }
  classes.insert(id, definition);
}

// A class id stands for the instance that came with the definition, so the mapping is returned and
// not the definition. Classes win over objects under the same id, and a definition without a
// mapping gives null with no fallback to the objects.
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
    // The starting reference may lie outside the maps, hence one hop more than there are entries.
    // With two entries that refer to each other, steps 0, 1 and 2 are followed and step 3 gives up
    // with null.
    if (step > objects.size() + classes.size()) return {};
    object = findReference(qSharedPointerCast<DeferredReferenceObject>(object)->idRef);
  }
  return object;
}

// A name that isn't among the members gives the same null as a member that holds null, so the
// typed lookups report both as success with a cleared output.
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
      // The mapping can be null, so success doesn't promise a non-null output.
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
  // An array without an element type yields empty bytes and success, whatever type was asked for.
  // Any other mismatch is refused before output is touched.
  if (array.type() == PrimitiveTypeEnumeration::None) {
    output.clear();
    return true;
  }
  if (array.type() != type) return false;
  output = array.toByteArray();
  return true;
}

}  // namespace Brisk
