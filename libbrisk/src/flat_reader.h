#pragma once

#include <QByteArrayView>
#include <QHash>

#include "brisk/nrbf_reader.h"
#include "flat_graph.h"
#include "input.h"

namespace Brisk::Flat {

// Reads one stream, record by record up to MessageEnd, from bytes in memory into a graph.
// Failures are reported on the debug channel with the record's position and end in a
// failure status; the graph then holds what was read before.
class Reader {
 public:
  // |origin| is the position of the first byte in the whole stream, for the messages; the
  // input starts with |status| (a stream that has failed already reads nothing).
  Reader(QByteArray input, const char* data, qint64 size, qint64 origin,
         QDataStream::Status status = QDataStream::Ok);

  NrbfReader::Status read();

  Graph& graph() { return graph_; }
  qint64 consumed() const { return in_.consumed(); }
  QDataStream::Status inputStatus() const { return in_.status(); }

 private:
  bool readRecord(Value* out);
  void dispatch(qint64 start, quint8 recordType, Value& object);
  template <typename Record, typename Handler>
  void readAndHandle(Value& object, Handler handler);
  // A record that stands for a value; library records in front of it are taken along.
  bool readValueRecord(Value& out);

  bool onHeader(qint64 start);
  bool onClassWithId(const ClassWithId& record, Value& out);
  template <typename Record>
  bool onClassRecord(Record& record, RecordTypeEnumeration type, Value& out);
  bool onBinaryArray(const BinaryArray& record, Value& out);
  bool onReference(const MemberReference& record, Value& out);
  bool onMemberPrimitiveTyped(Value& out);
  bool onObjectString(Value& out);
  Index internText(const char* bytes, qint64 count);

  Index newClass(RecordTypeEnumeration type, const ClassInfo& info, const MemberTypeInfo* types,
                 qint32 libraryId, const QString& assemblyName);
  Index newInstance(Index classIndex, qint32 objectId, qint32 classId, bool definesClass);
  bool readMembers(Index instance);
  bool readTypedMembers(Index instance, Index classIndex);
  bool readUntypedMembers(Index instance, const ClassDef& definition);
  bool readScalar(PrimitiveTypeEnumeration type, Value& out);
  bool libraryName(qint32 libraryId, QString& name) const;
  Index newNode(AbstractObject::Type type);
  void registerObject(qint32 id, Index node);

  // The elements of an array record: bare values of one primitive type, one record each, or
  // one string record each. kNone, with the failure reported, when they cannot be read.
  Index readPrimitiveList(qint64 count, PrimitiveTypeEnumeration type);
  Index readObjectList(qint64 count);
  Index readStringList(qint64 count);
  // Makes room for a list's elements, within what one read may hold in all.
  bool allocateElements(qint64 count, Index list);
  bool readElements(Index list, bool strings);

  Graph graph_;
  SpanInput in_;
  // Texts by their bytes in the input, which outlives the read.
  QHash<QByteArrayView, Index> interned_;
  NrbfReader::Status status_ = NrbfReader::Reading;
  RecordTypeEnumeration lastRecordType_ = RecordTypeEnumeration::SerializedStreamHeader;
  int depth_ = 0;
  qint64 elementBudget_ = 0;
};

}  // namespace Brisk::Flat
