#pragma once

#include <QDataStream>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include "brisk/array_records.h"
#include "brisk/brisk_export.h"
#include "brisk/class_records.h"
#include "brisk/nrbf_registry.h"
#include "brisk/objects.h"
#include "brisk/simple_records.h"

namespace Brisk {

// Reads one stream, record by record up to MessageEnd, into a registry. Failures are
// reported on the debug channel with the record's position and end in a failure status.
class BRISK_EXPORT NrbfReader {
 public:
  // Odd values count as success.
  enum Status { Reading = 1, End = 3, ReadFailed = 4, MultipleHeader = 6, Unsupported = 8 };

  // The device behind the stream must report its position and size.
  explicit NrbfReader(QDataStream* stream);

  NrbfRegistry read();
  Status status() const { return status_; }
  void reset();

  // One record with everything nested in it; out receives the object it stands for.
  bool readRecord(QSharedPointer<AbstractObject>* out);

  bool onClassWithId(ClassWithId& record, QSharedPointer<AbstractObject>& out);
  bool onSystemClassWithMembers(SystemClassWithMembers& record,
                                QSharedPointer<AbstractObject>& out);
  bool onClassWithMembers(ClassWithMembers& record, QSharedPointer<AbstractObject>& out);
  bool onSystemClassWithMembersAndTypes(SystemClassWithMembersAndTypes& record,
                                        QSharedPointer<AbstractObject>& out);
  bool onClassWithMembersAndTypes(ClassWithMembersAndTypes& record,
                                  QSharedPointer<AbstractObject>& out);
  bool onBinaryObjectString(BinaryObjectString& record, QSharedPointer<AbstractObject>& out);
  bool onBinaryArray(BinaryArray& record, QSharedPointer<AbstractObject>& out);
  bool onMemberPrimitiveTyped(MemberPrimitiveTyped& record, QSharedPointer<AbstractObject>& out);
  bool onMemberReference(MemberReference& record, QSharedPointer<AbstractObject>& out);
  bool onBinaryLibrary(BinaryLibrary& record, QSharedPointer<AbstractObject>& out);
  bool onObjectNullMultiple(ObjectNullMultiple& record, QSharedPointer<AbstractObject>& out);
  bool onArraySinglePrimitive(ArraySinglePrimitive& record, QSharedPointer<AbstractObject>& out);
  bool onArraySingleObject(ArraySingleObject& record, QSharedPointer<AbstractObject>& out);
  bool onArraySingleString(ArraySingleString& record, QSharedPointer<AbstractObject>& out);
  bool onObjectNull(QSharedPointer<AbstractObject>& out);

  bool readMembers(const QSharedPointer<MappingObject>& instance, const QList<QString>& memberNames,
                   const MemberTypeInfo& memberTypes);
  bool readUntypedMembers(const QSharedPointer<MappingObject>& instance, const QString& className,
                          const QList<QString>& memberNames);
  // The lists arrive sized to the element count.
  bool readStrings(QList<QString>& values);
  bool readObjects(QList<QSharedPointer<AbstractObject>>& values);

 private:
  template <typename Record>
  void readAndHandle(bool (NrbfReader::*handler)(Record&, QSharedPointer<AbstractObject>&),
                     QSharedPointer<AbstractObject>& object);
  void dispatch(qint64 start, quint8 recordType, QSharedPointer<AbstractObject>& object);
  // A record that stands for a value; library records in front of it are taken along.
  bool readValueRecord(QSharedPointer<AbstractObject>& out);
  bool libraryName(qint32 libraryId, QString& name) const;
  // Sizes a list read from the stream, within what one read may hold in all.
  template <typename List>
  bool allocateElements(qint64 count, List& values);
  // The elements of an array record: bare values of one primitive type, one record each, or
  // one string record each. Null, with the failure reported, when they cannot be read.
  QSharedPointer<PrimitiveListObject> readPrimitiveList(qint64 count,
                                                        PrimitiveTypeEnumeration type);
  QSharedPointer<ObjectListObject> readObjectList(qint64 count);
  QSharedPointer<StringListObject> readStringList(qint64 count);
  void registerObject(qint32 id, const QSharedPointer<AbstractObject>& object);

  NrbfRegistry registry_;
  QDataStream* stream_;
  Status status_ = Reading;
  RecordTypeEnumeration lastRecordType_ = RecordTypeEnumeration::SerializedStreamHeader;
  int depth_ = 0;
  qint64 elementBudget_ = 0;
};

}  // namespace Brisk
