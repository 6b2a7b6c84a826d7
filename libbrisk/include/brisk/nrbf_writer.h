#pragma once

#include <QDataStream>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <functional>

#include "brisk/brisk_export.h"
#include "brisk/class_records.h"
#include "brisk/nrbf_registry.h"
#include "brisk/objects.h"

namespace Brisk {

// Writes a registry as one message: header, libraries, every object in ascending id with
// its members and nested objects in place, MessageEnd. The registry is never changed.
class BRISK_EXPORT NrbfWriter {
 public:
  explicit NrbfWriter(QDataStream* stream);
  NrbfWriter(QDataStream* stream, const NrbfRegistry& registry);
  ~NrbfWriter();

  void setRegistry(const NrbfRegistry& registry);

  bool write();
  bool writeObject(const QSharedPointer<AbstractObject>& object);
  bool writeMembers(const QSharedPointer<MappingObject>& instance,
                    const QList<QString>& memberNames, const MemberTypeInfo& memberTypes);
  bool writeNullObjects(int count);

 private:
  bool writeRecordType(RecordTypeEnumeration type);
  bool writeClassDefinition(const QSharedPointer<ClassMemberObject>& definition);
  bool writeMapping(const QSharedPointer<MappingObject>& instance);
  bool writeListHeader(const ListObject& list, RecordTypeEnumeration singleType,
                       const QString& singleName, const std::function<bool()>& writeSingle);
  bool writePrimitiveList(const QSharedPointer<PrimitiveListObject>& list);
  bool writeStringList(const QSharedPointer<StringListObject>& list);
  bool writeObjectList(const QSharedPointer<ObjectListObject>& list);
  bool writeReference(qint32 idRef);
  bool writeString(qint32 id, const QString& value);
  // The id of a string element of a string list, which carries no ids of its own.
  qint32 stringElementId(qint32 previousId, const QString& value);

  NrbfRegistry registry_;
  QSet<int> writtenIds_;
  QDataStream* stream_;
};

}  // namespace Brisk
