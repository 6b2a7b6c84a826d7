/*
 * Declares the nodes of an object graph: class instances, class definitions, references, single
 * values, nulls and arrays share one base and are held through QSharedPointer. The tag given to
 * the base constructor is const, so a node keeps the kind it was built with. An instance holds its
 * children in a map by member name, an object array in a list by position. A link may also be a
 * node that carries only the id of its target, which then has to be looked up.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include "brisk/array_records.h"
#include "brisk/brisk_export.h"
#include "brisk/class_records.h"
#include "brisk/primitive_value.h"
#include "brisk/primitive_value_array.h"

// The in-memory graph of one stream. Code that meets an object compares its type and only
// then down-casts (qSharedPointerCast) to the class that the type names.
namespace Brisk {

class BRISK_EXPORT AbstractObject {
 public:
  // ClassMember is one tag for all four definition classes; classType tells those apart.
  enum Type : int {
    Mapping = 0,
    ClassMember = 1,
    DeferredReference = 2,
    Primitive = 3,
    String = 4,
    OneOrMoreNull = 5,
    PrimitiveList = 6,
    StringList = 7,
    ObjectList = 8,
  };

  explicit AbstractObject(Type type);
  // Virtual, so deleting a derived node through a base pointer also destroys its strings and child
  // lists.
  virtual ~AbstractObject();

  qint32 objectId = 0;
  // Being const, it also removes the implicit assignment operators of the node classes.
  const Type type;
};

using ObjectPointer = QSharedPointer<AbstractObject>;

// One class instance; members are ordered by name.
class BRISK_EXPORT MappingObject : public AbstractObject {
 public:
  MappingObject();

  QString className;
  QString assemblyName;
  qint32 classId = 0;
  // Iteration follows the names, not the order of declaration: b declared before a still comes out
  // as a, b. Code that needs declaration order must bring its own name list, as the callers of
  // NrbfWriter::writeMembers do.
  QMap<QString, QSharedPointer<AbstractObject>> members;
  QString debugParent;
};

// A class definition with the instance its defining record carried.
class BRISK_EXPORT ClassMemberObject : public AbstractObject {
 public:
  // Bits: 1 user class, 2 member types present, 4 system class.
  enum ClassType { UserClass = 1, UserClassType = 3, SystemClass = 4, SystemClassType = 6 };

  explicit ClassMemberObject(ClassType classType);

  // Tests the middle bit: 3 & 2 and 6 & 2 give 2, while 1 & 2 and 4 & 2 give 0.
  bool hasMemberTypes() const { return (classType & 2) != 0; }

  ClassInfo classInfo;
  MemberTypeInfo memberTypeInfo;
  QSharedPointer<MappingObject> mapping;
  qint32 libraryId = 0;
  const ClassType classType;
};

class BRISK_EXPORT UserClassObject : public ClassMemberObject {
 public:
  UserClassObject();
  explicit UserClassObject(const ClassWithMembers& record);
  UserClassObject(const ClassWithMembers& record, const QSharedPointer<MappingObject>& mapping);
  void fromRecord(const ClassWithMembers& record);
};

class BRISK_EXPORT UserClassTypeObject : public ClassMemberObject {
 public:
  UserClassTypeObject();
  explicit UserClassTypeObject(const ClassWithMembersAndTypes& record);
  UserClassTypeObject(const ClassWithMembersAndTypes& record,
                      const QSharedPointer<MappingObject>& mapping);
  void fromRecord(const ClassWithMembersAndTypes& record);
};

class BRISK_EXPORT SystemClassObject : public ClassMemberObject {
 public:
  SystemClassObject();
  explicit SystemClassObject(const SystemClassWithMembers& record);
  SystemClassObject(const SystemClassWithMembers& record,
                    const QSharedPointer<MappingObject>& mapping);
  void fromRecord(const SystemClassWithMembers& record);
};

class BRISK_EXPORT SystemClassTypeObject : public ClassMemberObject {
 public:
  SystemClassTypeObject();
  explicit SystemClassTypeObject(const SystemClassWithMembersAndTypes& record);
  SystemClassTypeObject(const SystemClassWithMembersAndTypes& record,
                        const QSharedPointer<MappingObject>& mapping);
  void fromRecord(const SystemClassWithMembersAndTypes& record);
};

// Naming the target by id keeps a cycle between objects from becoming a cycle of QSharedPointers,
// whose counts would never reach zero. idRef is the target's id; the inherited objectId belongs to
// this node.
class BRISK_EXPORT DeferredReferenceObject : public AbstractObject {
 public:
  explicit DeferredReferenceObject(int idRef);

  qint32 idRef = 0;
};

class BRISK_EXPORT PrimitiveObject : public AbstractObject {
 public:
  explicit PrimitiveObject(const PrimitiveValue& value);

  PrimitiveValue value;
};

class BRISK_EXPORT StringObject : public AbstractObject {
 public:
  explicit StringObject(const QString& value);

  QString value;
};

// One node can stand for a run of nulls, so code that counts elements must add up count instead of
// counting nodes.
class BRISK_EXPORT OneOrMoreNullObject : public AbstractObject {
 public:
  OneOrMoreNullObject();
  explicit OneOrMoreNullObject(int count);

  qint32 count = 1;
};

// Base of the three array objects; binaryArray is used when isBinaryArray is set.
class BRISK_EXPORT ListObject : public AbstractObject {
 public:
  explicit ListObject(Type type);

  QList<qint32> lengths;
  QList<qint32> lowerBounds;
  bool isBinaryArray = false;
  BinaryArray binaryArray;
};

class BRISK_EXPORT PrimitiveListObject : public ListObject {
 public:
  PrimitiveListObject();

  PrimitiveValueArray values;
};

class BRISK_EXPORT StringListObject : public ListObject {
 public:
  explicit StringListObject(const QList<QString>& values = {});

  // Plain strings without ids, so NrbfWriter has to work out an id for each element.
  QList<QString> values;
};

class BRISK_EXPORT ObjectListObject : public ListObject {
 public:
  ObjectListObject();
  explicit ObjectListObject(const QList<QSharedPointer<AbstractObject>>& values);
  explicit ObjectListObject(QList<QSharedPointer<AbstractObject>>&& values);

  QList<QSharedPointer<AbstractObject>> values;
};

}  // namespace Brisk
