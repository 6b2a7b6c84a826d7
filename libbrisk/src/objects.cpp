/*
 * Builds the in-memory nodes of the object graph. Each constructor fixes the type tag that the
 * registry and the writer test before they downcast without a runtime check, so the tag must match
 * the class that sets it. Class definitions copy their metadata out of a record and share the
 * instance that belongs to it, while the other nodes wrap members, a value, a list, a null count
 * or an id.
 */
#include "brisk/objects.h"

#include <utility>

namespace Brisk {

AbstractObject::AbstractObject(Type type) : type(type) {}
AbstractObject::~AbstractObject() = default;

MappingObject::MappingObject() : AbstractObject(Mapping) {}

ClassMemberObject::ClassMemberObject(ClassType classType)
    : AbstractObject(ClassMember), classType(classType) {}

namespace {

// The four definitions differ only in their record and in what they copy from it.
template <typename Definition, typename Record>
void constructWith(Definition& definition, const Record& record,
                   const QSharedPointer<MappingObject>& mapping) {
  // The mapping is shared and not cloned, because the writer compares pointers to recognise the
  // instance that came with its definition. The object's own objectId isn't set from the record;
  // the id stays in classInfo, where the writer picks it up.
  definition.fromRecord(record);
  definition.mapping = mapping;
}

}  // namespace

UserClassObject::UserClassObject() : ClassMemberObject(UserClass) {}
UserClassObject::UserClassObject(const ClassWithMembers& record) : UserClassObject() {
  fromRecord(record);
}
UserClassObject::UserClassObject(const ClassWithMembers& record,
                                 const QSharedPointer<MappingObject>& mapping)
    : UserClassObject() {
  constructWith(*this, record, mapping);
}
// This record carries no member types, so memberTypeInfo stays as constructed. The writer refuses
// definitions that lack member types.
void UserClassObject::fromRecord(const ClassWithMembers& record) {
  classInfo = record.classInfo;
  libraryId = record.libraryId;
}

UserClassTypeObject::UserClassTypeObject() : ClassMemberObject(UserClassType) {}
UserClassTypeObject::UserClassTypeObject(const ClassWithMembersAndTypes& record)
    : UserClassTypeObject() {
  fromRecord(record);
}
UserClassTypeObject::UserClassTypeObject(const ClassWithMembersAndTypes& record,
                                         const QSharedPointer<MappingObject>& mapping)
    : UserClassTypeObject() {
  constructWith(*this, record, mapping);
}
void UserClassTypeObject::fromRecord(const ClassWithMembersAndTypes& record) {
  classInfo = record.classInfo;
  memberTypeInfo = record.memberTypeInfo;
  libraryId = record.libraryId;
}

SystemClassObject::SystemClassObject() : ClassMemberObject(SystemClass) {}
SystemClassObject::SystemClassObject(const SystemClassWithMembers& record) : SystemClassObject() {
  fromRecord(record);
}
SystemClassObject::SystemClassObject(const SystemClassWithMembers& record,
                                     const QSharedPointer<MappingObject>& mapping)
    : SystemClassObject() {
  constructWith(*this, record, mapping);
}
// With neither a library id nor member types in this record, the class information is all there is
// to take.
void SystemClassObject::fromRecord(const SystemClassWithMembers& record) {
  classInfo = record.classInfo;
}

SystemClassTypeObject::SystemClassTypeObject() : ClassMemberObject(SystemClassType) {}
SystemClassTypeObject::SystemClassTypeObject(const SystemClassWithMembersAndTypes& record)
    : SystemClassTypeObject() {
  fromRecord(record);
}
SystemClassTypeObject::SystemClassTypeObject(const SystemClassWithMembersAndTypes& record,
                                             const QSharedPointer<MappingObject>& mapping)
    : SystemClassTypeObject() {
  constructWith(*this, record, mapping);
}
// The member types taken here are what lets the writer tell bare primitive members from records.
// No library id is set, as the record has none.
void SystemClassTypeObject::fromRecord(const SystemClassWithMembersAndTypes& record) {
  classInfo = record.classInfo;
  memberTypeInfo = record.memberTypeInfo;
}

// Keeps only the id, so a reference can exist before its target does.
// NrbfRegistry::resolveReference follows it at lookup time.
DeferredReferenceObject::DeferredReferenceObject(int idRef)
    : AbstractObject(DeferredReference), idRef(idRef) {}

PrimitiveObject::PrimitiveObject(const PrimitiveValue& value)
    : AbstractObject(Primitive), value(value) {}

StringObject::StringObject(const QString& value) : AbstractObject(String), value(value) {}

OneOrMoreNullObject::OneOrMoreNullObject() : AbstractObject(OneOrMoreNull) {}
// One node can stand for a whole run of nulls, so count is the number of nulls it replaces.
OneOrMoreNullObject::OneOrMoreNullObject(int count) : AbstractObject(OneOrMoreNull), count(count) {}

ListObject::ListObject(Type type) : AbstractObject(type) {}

PrimitiveListObject::PrimitiveListObject() : ListObject(PrimitiveList) {}

StringListObject::StringListObject(const QList<QString>& values)
    : ListObject(StringList), values(values) {}

ObjectListObject::ObjectListObject() : ListObject(ObjectList) {}
ObjectListObject::ObjectListObject(const QList<QSharedPointer<AbstractObject>>& values)
    : ListObject(ObjectList), values(values) {}
// A named rvalue reference is itself an lvalue, so without std::move the list would be copied and
// its data shared with the argument until one side changes.
ObjectListObject::ObjectListObject(QList<QSharedPointer<AbstractObject>>&& values)
    : ListObject(ObjectList), values(std::move(values)) {}

}  // namespace Brisk
