#include "brisk/nrbf_reader.h"

#include <QDebug>
#include <QIODevice>
#include <limits>

#include "brisk/method_records.h"
#include "brisk/parser.h"
#include "stream_bounds.h"

namespace Brisk {

namespace {

// Records nest by recursion; a corrupt stream must not be able to exhaust the call stack.
constexpr int kMaxNestingDepth = 128;
// Null runs let a few bytes stand for many list elements, so list sizes are bounded by an
// element budget per read rather than by the bytes left.
constexpr qint64 kMaxListElements = qint64{1} << 20;

void report(const QString& message) { qDebug().noquote() << message; }

QString position(qint64 offset) {
  return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

qint64 devicePosition(const QDataStream* stream) {
  return stream->device() != nullptr ? stream->device()->pos() : 0;
}

QSharedPointer<MappingObject> newInstance(const ClassInfo& classInfo, const QString& assemblyName,
                                          const QString& debugParent) {
  auto instance = QSharedPointer<MappingObject>::create();
  instance->className = classInfo.name;
  instance->assemblyName = assemblyName;
  instance->debugParent = debugParent;
  instance->objectId = classInfo.objectId;
  instance->classId = classInfo.objectId;
  return instance;
}

// Files the definition before its members are read, so that members referring to the
// record's id find the instance being read.
template <typename Definition, typename Record>
void fileDefinition(NrbfRegistry& registry, const Record& record,
                    const QSharedPointer<MappingObject>& instance) {
  if (record.classInfo.objectId == 0) return;
  registry.fileClass(record.classInfo.objectId,
                     QSharedPointer<Definition>::create(record, instance));
}

class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

NrbfReader::NrbfReader(QDataStream* stream) : stream_(stream) { reset(); }

void NrbfReader::reset() {
  registry_.reset();
  status_ = Reading;
  depth_ = 0;
  elementBudget_ = kMaxListElements;
}

NrbfRegistry NrbfReader::read() {
  if (status_ != Reading) reset();
  while (status_ == Reading) readRecord(nullptr);
  return registry_;
}

bool NrbfReader::readRecord(QSharedPointer<AbstractObject>* out) {
  if (depth_ >= kMaxNestingDepth) {
    report(QStringLiteral("NrbfReader: Records nested too deeply, start from %1")
               .arg(position(devicePosition(stream_))));
    status_ = ReadFailed;
    return false;
  }
  DepthGuard guard(depth_);
  const qint64 start = devicePosition(stream_);
  qint8 rawType = 0;
  *stream_ >> rawType;
  const auto recordType = static_cast<quint8>(rawType);

  QSharedPointer<AbstractObject> object;
  dispatch(start, recordType, object);
  // Set after the records nested in this one, so it names this record.
  lastRecordType_ = static_cast<RecordTypeEnumeration>(recordType);
  if (status_ == ReadFailed) {
    report(QStringLiteral("NrbfReader: Read %1 error at %2, start from %3")
               .arg(Parser::strRecordTypeEnum(static_cast<RecordTypeEnumeration>(recordType)),
                    position(devicePosition(stream_)), position(start)));
  }
  const bool succeeded = (status_ & 1) != 0;
  if (succeeded && out != nullptr) *out = object;
  return succeeded;
}

template <typename Record>
void NrbfReader::readAndHandle(bool (NrbfReader::*handler)(Record&,
                                                           QSharedPointer<AbstractObject>&),
                               QSharedPointer<AbstractObject>& object) {
  Record record;
  if (!record.read(*stream_) || !(this->*handler)(record, object)) status_ = ReadFailed;
}

void NrbfReader::dispatch(qint64 start, quint8 recordType, QSharedPointer<AbstractObject>& object) {
  using R = RecordTypeEnumeration;
  switch (static_cast<R>(recordType)) {
    case R::SerializedStreamHeader: {
      if (!registry_.header.isNull()) {
        report(QStringLiteral("NrbfReader: Multiple stream header, start from %1")
                   .arg(position(start)));
        status_ = MultipleHeader;
        return;
      }
      auto header = QSharedPointer<SerializationHeader>::create();
      if (!header->read(*stream_)) {
        status_ = ReadFailed;
        return;
      }
      registry_.header = header;
      return;
    }
    case R::ClassWithId:
      return readAndHandle(&NrbfReader::onClassWithId, object);
    case R::SystemClassWithMembers:
      return readAndHandle(&NrbfReader::onSystemClassWithMembers, object);
    case R::ClassWithMembers:
      return readAndHandle(&NrbfReader::onClassWithMembers, object);
    case R::SystemClassWithMembersAndTypes:
      return readAndHandle(&NrbfReader::onSystemClassWithMembersAndTypes, object);
    case R::ClassWithMembersAndTypes:
      return readAndHandle(&NrbfReader::onClassWithMembersAndTypes, object);
    case R::BinaryObjectString:
      return readAndHandle(&NrbfReader::onBinaryObjectString, object);
    case R::BinaryArray:
      return readAndHandle(&NrbfReader::onBinaryArray, object);
    case R::MemberPrimitiveTyped:
      return readAndHandle(&NrbfReader::onMemberPrimitiveTyped, object);
    case R::MemberReference:
      return readAndHandle(&NrbfReader::onMemberReference, object);
    case R::ObjectNull:
      onObjectNull(object);
      return;
    case R::MessageEnd:
      // Inside another record the message cannot end: the record around it is cut short.
      status_ = depth_ > 1 ? ReadFailed : End;
      return;
    case R::BinaryLibrary:
      return readAndHandle(&NrbfReader::onBinaryLibrary, object);
    case R::ObjectNullMultiple256:
    case R::ObjectNullMultiple: {
      ObjectNullMultiple record;
      if (!record.read(*stream_, static_cast<R>(recordType) == R::ObjectNullMultiple256) ||
          !onObjectNullMultiple(record, object)) {
        status_ = ReadFailed;
      }
      return;
    }
    case R::ArraySinglePrimitive:
      return readAndHandle(&NrbfReader::onArraySinglePrimitive, object);
    case R::ArraySingleObject:
      return readAndHandle(&NrbfReader::onArraySingleObject, object);
    case R::ArraySingleString:
      return readAndHandle(&NrbfReader::onArraySingleString, object);
    case R::MethodCall: {
      BinaryMethodCall record;
      if (!record.read(*stream_)) {
        status_ = ReadFailed;
        return;
      }
      report(QStringLiteral("NrbfReader: BinaryMethodCall not implemented, start from %2")
                 .arg(position(start)));
      status_ = Unsupported;
      return;
    }
    case R::MethodReturn: {
      BinaryMethodReturn record;
      if (!record.read(*stream_)) {
        status_ = ReadFailed;
        return;
      }
      report(QStringLiteral("NrbfReader: BinaryMethodReturn not implemented, start from %2")
                 .arg(position(start)));
      status_ = Unsupported;
      return;
    }
  }
  report(QStringLiteral("NrbfReader: Unknown record type %1, start from %2")
             .arg(recordType)
             .arg(position(start)));
  status_ = Unsupported;
}

void NrbfReader::registerObject(qint32 id, const QSharedPointer<AbstractObject>& object) {
  if (id == 0) return;
  object->objectId = id;
  registry_.fileObject(id, object);
}

bool NrbfReader::libraryName(qint32 libraryId, QString& name) const {
  const auto found = registry_.libraries.constFind(libraryId);
  if (found == registry_.libraries.constEnd()) {
    report(QStringLiteral("NrbfReader: Undefined class library id %1").arg(libraryId));
    return false;
  }
  name = found.value();
  return true;
}

bool NrbfReader::onClassWithId(ClassWithId& record, QSharedPointer<AbstractObject>& out) {
  const QSharedPointer<ClassMemberObject> definition = registry_.classes.value(record.metadataId);
  if (definition.isNull()) {
    report(QStringLiteral("NrbfReader: Undefined class reference id %1").arg(record.metadataId));
    return false;
  }
  auto instance = QSharedPointer<MappingObject>::create();
  if (!definition->mapping.isNull()) {
    instance->className = definition->mapping->className;
    instance->assemblyName = definition->mapping->assemblyName;
  } else {
    instance->className = definition->classInfo.name;
    instance->assemblyName = registry_.libraries.value(definition->libraryId);
  }
  instance->debugParent = QStringLiteral("ClassWithId %1").arg(record.metadataId);
  instance->objectId = record.objectId;
  instance->classId = record.metadataId;
  registerObject(record.objectId, instance);
  if (definition->hasMemberTypes()) {
    if (!readMembers(instance, definition->classInfo.memberNames, definition->memberTypeInfo)) {
      report(QStringLiteral("NrbfReader: Read class members failed"));
      return false;
    }
  } else if (!readUntypedMembers(instance, instance->className,
                                 definition->classInfo.memberNames)) {
    return false;
  }
  out = instance;
  return true;
}

bool NrbfReader::onSystemClassWithMembers(SystemClassWithMembers& record,
                                          QSharedPointer<AbstractObject>& out) {
  auto instance =
      newInstance(record.classInfo, QString(), QStringLiteral("SystemClassWithMembers"));
  fileDefinition<SystemClassObject>(registry_, record, instance);
  if (!readUntypedMembers(instance, record.classInfo.name, record.classInfo.memberNames)) {
    return false;
  }
  out = instance;
  return true;
}

bool NrbfReader::onClassWithMembers(ClassWithMembers& record, QSharedPointer<AbstractObject>& out) {
  QString assemblyName;
  if (!libraryName(record.libraryId, assemblyName)) return false;
  auto instance = newInstance(record.classInfo, assemblyName, QStringLiteral("ClassWithMembers"));
  fileDefinition<UserClassObject>(registry_, record, instance);
  if (!readUntypedMembers(instance, record.classInfo.name, record.classInfo.memberNames)) {
    return false;
  }
  out = instance;
  return true;
}

bool NrbfReader::onSystemClassWithMembersAndTypes(SystemClassWithMembersAndTypes& record,
                                                  QSharedPointer<AbstractObject>& out) {
  auto instance =
      newInstance(record.classInfo, QString(), QStringLiteral("SystemClassWithMembersAndTypes"));
  fileDefinition<SystemClassTypeObject>(registry_, record, instance);
  if (!readMembers(instance, record.classInfo.memberNames, record.memberTypeInfo)) {
    report(QStringLiteral("NrbfReader: Read class members failed"));
    return false;
  }
  out = instance;
  return true;
}

bool NrbfReader::onClassWithMembersAndTypes(ClassWithMembersAndTypes& record,
                                            QSharedPointer<AbstractObject>& out) {
  QString assemblyName;
  if (!libraryName(record.libraryId, assemblyName)) return false;
  auto instance =
      newInstance(record.classInfo, assemblyName, QStringLiteral("ClassWithMembersAndTypes"));
  fileDefinition<UserClassTypeObject>(registry_, record, instance);
  if (!readMembers(instance, record.classInfo.memberNames, record.memberTypeInfo)) {
    report(QStringLiteral("NrbfReader: Read class members failed"));
    return false;
  }
  out = instance;
  return true;
}

bool NrbfReader::onBinaryObjectString(BinaryObjectString& record,
                                      QSharedPointer<AbstractObject>& out) {
  auto string = QSharedPointer<StringObject>::create(record.value);
  registerObject(record.objectId, string);
  out = string;
  return true;
}

bool NrbfReader::onBinaryArray(BinaryArray& record, QSharedPointer<AbstractObject>& out) {
  qint64 count = 1;
  for (int length : record.lengths) {
    count *= length;
    if (count > std::numeric_limits<qint32>::max()) {
      report(QStringLiteral("NrbfReader: Array too large"));
      return false;
    }
  }
  // Only elements of BinaryType Primitive are bare values; every other element type (a
  // string, an object, a system or user class, a nested array) is one record per element.
  const QSharedPointer<ListObject> list =
      record.binaryType == BinaryTypeEnumeration::Primitive
          ? QSharedPointer<ListObject>(
                readPrimitiveList(count, record.additionInfo.toPrimitiveTypeEnum()))
          : QSharedPointer<ListObject>(readObjectList(count));
  if (list.isNull()) return false;
  list->lengths = record.lengths;
  list->lowerBounds = record.lowerBounds;
  list->isBinaryArray = true;
  list->binaryArray = record;
  registerObject(record.objectId, list);
  out = list;
  return true;
}

bool NrbfReader::onMemberPrimitiveTyped(MemberPrimitiveTyped& record,
                                        QSharedPointer<AbstractObject>& out) {
  out = QSharedPointer<PrimitiveObject>::create(record.value);
  return true;
}

bool NrbfReader::onMemberReference(MemberReference& record, QSharedPointer<AbstractObject>& out) {
  out = registry_.findReference(record.idRef);
  if (out.isNull()) out = QSharedPointer<DeferredReferenceObject>::create(record.idRef);
  return true;
}

bool NrbfReader::onBinaryLibrary(BinaryLibrary& record, QSharedPointer<AbstractObject>&) {
  registry_.libraries.insert(record.libraryId, record.libraryName);
  return true;
}

bool NrbfReader::onObjectNullMultiple(ObjectNullMultiple& record,
                                      QSharedPointer<AbstractObject>& out) {
  out = QSharedPointer<OneOrMoreNullObject>::create(record.nullCount);
  return true;
}

bool NrbfReader::onArraySinglePrimitive(ArraySinglePrimitive& record,
                                        QSharedPointer<AbstractObject>& out) {
  const auto list = readPrimitiveList(record.arrayInfo.length, record.primitiveType);
  if (list.isNull()) return false;
  registerObject(record.arrayInfo.objectId, list);
  out = list;
  return true;
}

bool NrbfReader::onArraySingleObject(ArraySingleObject& record,
                                     QSharedPointer<AbstractObject>& out) {
  const auto list = readObjectList(record.arrayInfo.length);
  if (list.isNull()) return false;
  registerObject(record.arrayInfo.objectId, list);
  out = list;
  return true;
}

bool NrbfReader::onArraySingleString(ArraySingleString& record,
                                     QSharedPointer<AbstractObject>& out) {
  const auto list = readStringList(record.arrayInfo.length);
  if (list.isNull()) return false;
  registerObject(record.arrayInfo.objectId, list);
  out = list;
  return true;
}

QSharedPointer<PrimitiveListObject> NrbfReader::readPrimitiveList(qint64 count,
                                                                  PrimitiveTypeEnumeration type) {
  auto list = QSharedPointer<PrimitiveListObject>::create();
  if (list->values.read(*stream_, static_cast<int>(count), type)) return list;
  report(QStringLiteral("NrbfReader: Read primitive array failed"));
  return {};
}

QSharedPointer<ObjectListObject> NrbfReader::readObjectList(qint64 count) {
  auto list = QSharedPointer<ObjectListObject>::create();
  if (allocateElements(count, list->values) && readObjects(list->values)) return list;
  report(QStringLiteral("NrbfReader: Read object array failed"));
  return {};
}

QSharedPointer<StringListObject> NrbfReader::readStringList(qint64 count) {
  auto list = QSharedPointer<StringListObject>::create();
  if (allocateElements(count, list->values) && readStrings(list->values)) return list;
  report(QStringLiteral("NrbfReader: Read string array failed"));
  return {};
}

bool NrbfReader::onObjectNull(QSharedPointer<AbstractObject>& out) {
  out = QSharedPointer<OneOrMoreNullObject>::create();
  return true;
}

bool NrbfReader::readValueRecord(QSharedPointer<AbstractObject>& out) {
  do {
    out.reset();
    if (!readRecord(&out)) return false;
  } while (lastRecordType_ == RecordTypeEnumeration::BinaryLibrary);
  return true;
}

bool NrbfReader::readMembers(const QSharedPointer<MappingObject>& instance,
                             const QList<QString>& memberNames, const MemberTypeInfo& memberTypes) {
  if (memberTypes.binaryTypes.size() < memberNames.size() ||
      memberTypes.additionInfos.size() < memberNames.size()) {
    return false;
  }
  for (qsizetype index = 0; index < memberNames.size(); ++index) {
    QSharedPointer<AbstractObject> value;
    if (memberTypes.binaryTypes[index] == BinaryTypeEnumeration::Primitive) {
      PrimitiveValue primitive;
      if (!primitive.read(*stream_, memberTypes.additionInfos[index].toPrimitiveTypeEnum())) {
        return false;
      }
      value = QSharedPointer<PrimitiveObject>::create(primitive);
    } else if (!readValueRecord(value)) {
      return false;
    }
    instance->members.insert(memberNames[index], value);
  }
  return true;
}

bool NrbfReader::readUntypedMembers(const QSharedPointer<MappingObject>& instance,
                                    const QString& className, const QList<QString>& memberNames) {
  const auto store = [&](const QString& name, const PrimitiveValue& value) {
    instance->members.insert(name, QSharedPointer<PrimitiveObject>::create(value));
  };
  if (className == QLatin1String("System.Guid") && memberNames.size() == 11) {
    qint32 a = 0;
    *stream_ >> a;
    if (!streamOk(*stream_)) return false;
    store(QStringLiteral("_a"), PrimitiveValue(a));
    for (const char* name : {"_b", "_c"}) {
      qint16 half = 0;
      *stream_ >> half;
      if (!streamOk(*stream_)) return false;
      store(QString::fromLatin1(name), PrimitiveValue(static_cast<short>(half)));
    }
    for (const char* name : {"_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"}) {
      qint8 byte = 0;
      *stream_ >> byte;
      if (!streamOk(*stream_)) return false;
      store(QString::fromLatin1(name), PrimitiveValue(static_cast<signed char>(byte)));
    }
    return true;
  }
  if (memberNames.size() == 1 && memberNames.first() == QLatin1String("value__")) {
    qint32 value = 0;
    *stream_ >> value;
    if (!streamOk(*stream_)) return false;
    store(QStringLiteral("value__"), PrimitiveValue(value));
    return true;
  }
  report(QStringLiteral("NrbfReader: Unsupported untyped member: %1").arg(className));
  return false;
}

template <typename List>
bool NrbfReader::allocateElements(qint64 count, List& values) {
  if (count < 0) return false;
  if (count > elementBudget_) {
    report(QStringLiteral("NrbfReader: Array too large"));
    return false;
  }
  elementBudget_ -= count;
  values.resize(count);
  return true;
}

// Every record that stands for an object takes one element; a null run takes as many as
// it counts (never moving backwards), and library records in between take none.
bool NrbfReader::readStrings(QList<QString>& values) {
  qsizetype index = 0;
  while (index < values.size()) {
    QSharedPointer<AbstractObject> element;
    if (!readValueRecord(element)) return false;
    if (!element.isNull() && element->type == AbstractObject::OneOrMoreNull) {
      index += qMax(0, qSharedPointerCast<OneOrMoreNullObject>(element)->count);
      continue;
    }
    if (!element.isNull() && element->type == AbstractObject::String) {
      values[index] = qSharedPointerCast<StringObject>(element)->value;
    }
    ++index;
  }
  return true;
}

bool NrbfReader::readObjects(QList<QSharedPointer<AbstractObject>>& values) {
  qsizetype index = 0;
  while (index < values.size()) {
    QSharedPointer<AbstractObject> element;
    if (!readValueRecord(element)) return false;
    if (!element.isNull() && element->type == AbstractObject::OneOrMoreNull) {
      index += qMax(0, qSharedPointerCast<OneOrMoreNullObject>(element)->count);
      continue;
    }
    values[index] = element;
    ++index;
  }
  return true;
}

}  // namespace Brisk
