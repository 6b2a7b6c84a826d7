/*
 * Decodes one binary stream into the flat tables of a Graph. read() takes top-level records until
 * the status leaves Reading; readRecord reads the type byte, dispatch picks the handler, and
 * handlers for classes and arrays come back to readRecord through readValueRecord for nested
 * records. Objects are named by index, not by pointer, because nested records make the tables grow
 * and move. A failure is kept in status_ and passed up the recursion as false. A reference
 * resolves at once only if its id is already filed; otherwise it stays Deferred.
 */
#include "flat_reader.h"

#include <QDebug>
#include <limits>
#include <type_traits>

#include "brisk/parser.h"
#include "primitive_codec.h"
#include "record_codec.h"

namespace Brisk::Flat {

namespace {

// Texts up to this long are decoded once per read and shared.
constexpr qint64 kMaxInternedBytes = 64;
// What a graph takes for a typical project stream, in bytes of stream per node and per
// member or element value; reserved up front so that the tables rarely move while filling.
constexpr qint64 kStreamBytesPerNode = 40;
constexpr qint64 kStreamBytesPerValue = 20;

// Records nest by recursion; a corrupt stream must not be able to exhaust the call stack.
constexpr int kMaxNestingDepth = 128;
// Null runs let a few bytes stand for many list elements, so list sizes are bounded by an
// element budget per read rather than by the bytes left.
constexpr qint64 kMaxListElements = qint64{1} << 20;

// The order is that in which readUntypedMembers fills the slots: _a is the 32-bit part, _b and _c
// the 16-bit parts, _d to _k the eight bytes. The length of the list also serves there to
// recognise a Guid.
const QList<QString>& guidMemberNames() {
  static const QList<QString> names = {"_a", "_b", "_c", "_d", "_e", "_f",
                                       "_g", "_h", "_i", "_j", "_k"};
  return names;
}

const QString& enumMemberName() {
  static const QString name = QStringLiteral("value__");
  return name;
}

void report(const QString& message) { qDebug().noquote() << message; }

QString position(qint64 offset) {
  return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

// Counts a level of nesting for as long as it lives, so every return path of readRecord after it
// gives the level back. Copying is ruled out because a copy would decrement without having
// incremented.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

Value nodeValue(Index node) { return {Value::Node, PrimitiveTypeEnumeration::None, node, 0}; }

Value nullRun(qint32 count) { return {Value::NullRun, PrimitiveTypeEnumeration::None, count, 0}; }

// Whether elements of type take a varying number of bytes each.
bool variableWidth(PrimitiveTypeEnumeration type) {
  return type == PrimitiveTypeEnumeration::Char || type == PrimitiveTypeEnumeration::Decimal ||
         type == PrimitiveTypeEnumeration::String;
}

}  // namespace

// Both in_ and graph_.data start at data, which lets the consumed count of in_ serve as the offset
// of a primitive array in the graph. The graph takes the input over because those arrays remain
// spans of it.
Reader::Reader(QByteArray input, const char* data, qint64 size, qint64 origin,
               QDataStream::Status status)
    : in_(data, size, origin), elementBudget_(kMaxListElements) {
  graph_.input = std::move(input);
  graph_.data = data;
  // For 1,048,576 bytes this reserves 26,214 nodes and 52,428 values. It is an estimate, not a
  // limit: the vectors can still grow.
  graph_.nodes.reserve(static_cast<size_t>(size / kStreamBytesPerNode));
  graph_.values.reserve(static_cast<size_t>(size / kStreamBytesPerValue));
  in_.setStatus(status);
}

// The value of a top-level record is dropped, since any node it made is already in the graph. The
// loop relies on dispatch to change the status at the end or on failure.
NrbfReader::Status Reader::read() {
  while (status_ == NrbfReader::Reading) readRecord(nullptr);
  return status_;
}

// Reads one record with everything nested in it. out may be null and is written only on success.
// It also leaves the type in lastRecordType_, which readValueRecord needs in order to skip library
// records.
bool Reader::readRecord(Value* out) {
  if (depth_ >= kMaxNestingDepth) {
    report(QStringLiteral("NrbfReader: Records nested too deeply, start from %1")
               .arg(position(in_.position())));
    status_ = NrbfReader::ReadFailed;
    return false;
  }
  // From here depth_ counts this record too, so the MessageEnd case sees 1 for a top-level record
  // and more for a nested one.
  DepthGuard guard(depth_);
  const qint64 start = in_.position();
  quint8 recordType = 0;
  in_.read(recordType);

  Value object;
  dispatch(start, recordType, object);
  // Set after the records nested in this one, so it names this record.
  lastRecordType_ = static_cast<RecordTypeEnumeration>(recordType);
  // Runs at each level as the recursion unwinds, so one broken nested record yields a message for
  // itself and then one for each record around it.
  if (status_ == NrbfReader::ReadFailed) {
    report(QStringLiteral("NrbfReader: Read %1 error at %2, start from %3")
               .arg(Parser::strRecordTypeEnum(static_cast<RecordTypeEnumeration>(recordType)),
                    position(in_.position()), position(start)));
  }
  // Success is read from the low bit of the status, so the numeric values of NrbfReader::Status
  // are part of this logic and cannot be renumbered freely.
  const bool succeeded = (status_ & 1) != 0;
  if (succeeded && out != nullptr) *out = object;
  return succeeded;
}

// Reads the body into a fresh Record and passes it on. Either step failing sets ReadFailed, even
// over another status that a nested record left behind.
template <typename Record, typename Handler>
void Reader::readAndHandle(Value& object, Handler handler) {
  Record record;
  if (!Codec::readRecord(in_, record) || !handler(record, object)) {
    status_ = NrbfReader::ReadFailed;
  }
}

void Reader::dispatch(qint64 start, quint8 recordType, Value& object) {
  using R = RecordTypeEnumeration;
  const auto type = static_cast<R>(recordType);
  const auto classRecord = [this, type](auto& record, Value& out) {
    return onClassRecord(record, type, out);
  };
  switch (type) {
    case R::SerializedStreamHeader:
      // onHeader sets MultipleHeader itself; the test keeps that status from being overwritten
      // with ReadFailed.
      if (!onHeader(start) && status_ == NrbfReader::Reading) status_ = NrbfReader::ReadFailed;
      return;
    case R::ClassWithId:
      return readAndHandle<ClassWithId>(
          object, [this](const auto& record, Value& out) { return onClassWithId(record, out); });
    case R::SystemClassWithMembers:
      return readAndHandle<SystemClassWithMembers>(object, classRecord);
    case R::ClassWithMembers:
      return readAndHandle<ClassWithMembers>(object, classRecord);
    case R::SystemClassWithMembersAndTypes:
      return readAndHandle<SystemClassWithMembersAndTypes>(object, classRecord);
    case R::ClassWithMembersAndTypes:
      return readAndHandle<ClassWithMembersAndTypes>(object, classRecord);
    case R::BinaryObjectString:
      if (!onObjectString(object)) status_ = NrbfReader::ReadFailed;
      return;
    case R::BinaryArray:
      return readAndHandle<BinaryArray>(
          object, [this](const auto& record, Value& out) { return onBinaryArray(record, out); });
    case R::MemberPrimitiveTyped:
      if (!onMemberPrimitiveTyped(object)) status_ = NrbfReader::ReadFailed;
      return;
    case R::MemberReference:
      return readAndHandle<MemberReference>(
          object, [this](const auto& record, Value& out) { return onReference(record, out); });
    case R::ObjectNull:
      // A single null is a run of one, so readElements treats all three null records alike.
      object = nullRun(1);
      return;
    case R::MessageEnd:
      // Inside another record the message cannot end: the record around it is cut short.
      status_ = depth_ > 1 ? NrbfReader::ReadFailed : NrbfReader::End;
      return;
    case R::BinaryLibrary:
      // Only fills the table that libraryName consults and leaves object Empty. The library record
      // therefore has to come before the class records that name it.
      return readAndHandle<BinaryLibrary>(object, [this](const BinaryLibrary& record, Value&) {
        graph_.libraries.insert(record.libraryId, record.libraryName);
        return true;
      });
    case R::ObjectNullMultiple256:
    case R::ObjectNullMultiple: {
      ObjectNullMultiple record;
      if (!Codec::readNullRun(in_, record, type == R::ObjectNullMultiple256)) {
        status_ = NrbfReader::ReadFailed;
        return;
      }
      object = nullRun(record.nullCount);
      return;
    }
    case R::ArraySinglePrimitive:
      return readAndHandle<ArraySinglePrimitive>(
          object, [this](const ArraySinglePrimitive& record, Value& out) {
            const Index list = readPrimitiveList(record.arrayInfo.length, record.primitiveType);
            if (list == kNone) return false;
            registerObject(record.arrayInfo.objectId, list);
            out = nodeValue(list);
            return true;
          });
    case R::ArraySingleObject:
    case R::ArraySingleString:
      return readAndHandle<ArrayInfo>(object, [this, type](const ArrayInfo& record, Value& out) {
        const Index list = type == R::ArraySingleString ? readStringList(record.length)
                                                        : readObjectList(record.length);
        if (list == kNone) return false;
        // Filed only after the elements, so an element that refers to its own list does not find
        // the id yet. It becomes a Deferred value, which Graph::resolve can follow once the list
        // is filed.
        registerObject(record.objectId, list);
        out = nodeValue(list);
        return true;
      });
    case R::MethodCall:
    case R::MethodReturn: {
      const bool call = type == R::MethodCall;
      BinaryMethodCall callRecord;
      BinaryMethodReturn returnRecord;
      // The body is read before the record is turned down, so a truncated call ends as ReadFailed
      // and a complete one as Unsupported.
      if (!(call ? Codec::readRecord(in_, callRecord) : Codec::readRecord(in_, returnRecord))) {
        status_ = NrbfReader::ReadFailed;
        return;
      }
      report(
          QStringLiteral("NrbfReader: %1 not implemented, start from %2")
              .arg(call ? QStringLiteral("BinaryMethodCall") : QStringLiteral("BinaryMethodReturn"),
                   position(start)));
      status_ = NrbfReader::Unsupported;
      return;
    }
  }
  // Each case returns, so only a code without a case gets here. The length of such a record is
  // unknown, so reading cannot go on.
  report(QStringLiteral("NrbfReader: Unknown record type %1, start from %2")
             .arg(recordType)
             .arg(position(start)));
  status_ = NrbfReader::Unsupported;
}

bool Reader::onHeader(qint64 start) {
  if (graph_.header.has_value()) {
    report(
        QStringLiteral("NrbfReader: Multiple stream header, start from %1").arg(position(start)));
    status_ = NrbfReader::MultipleHeader;
    return false;
  }
  SerializationHeader header;
  if (!Codec::readRecord(in_, header)) return false;
  graph_.header = header;
  return true;
}

// The body of a BinaryObjectString: an id, then the text.
bool Reader::onObjectString(Value& out) {
  qint32 id = 0;
  Index text = kNone;
  if (!in_.read(id) || !Codec::readStringBytes(in_, [&](const char* bytes, qint64 count) {
        text = internText(bytes, count);
        return true;
      })) {
    return false;
  }
  const Index string = newNode(AbstractObject::String);
  graph_.nodes[string].text = text;
  registerObject(id, string);
  out = nodeValue(string);
  return true;
}

// Short texts come back again and again (lyrics, names): each is decoded once and shared.
Index Reader::internText(const char* bytes, qint64 count) {
  // The limit counts encoded bytes, not characters: a text of 64 bytes is shared, one of 65 is
  // not. The lookup uses the raw bytes, so a hit skips decoding.
  const bool shareable = count <= kMaxInternedBytes;
  if (shareable) {
    const auto found = interned_.constFind(QByteArrayView(bytes, count));
    if (found != interned_.constEnd()) return found.value();
  }
  const auto text = static_cast<Index>(graph_.texts.size());
  graph_.texts.push_back(Codec::decodeString(bytes, count));
  if (shareable) interned_.insert(QByteArrayView(bytes, count), text);
  return text;
}

Index Reader::newNode(AbstractObject::Type type) {
  Node node;
  node.type = type;
  graph_.nodes.push_back(node);
  return static_cast<Index>(graph_.nodes.size() - 1);
}

// Id 0 is not filed; such a node is reached only through the value that holds it. Index and
// ordered list have to receive the same filings.
void Reader::registerObject(qint32 id, Index node) {
  if (id == 0) return;
  graph_.nodes[node].objectId = id;
  graph_.ids.fileObject(id, node);
  graph_.filings.push_back({false, id, node});
}

bool Reader::libraryName(qint32 libraryId, QString& name) const {
  const auto found = graph_.libraries.constFind(libraryId);
  if (found == graph_.libraries.constEnd()) {
    report(QStringLiteral("NrbfReader: Undefined class library id %1").arg(libraryId));
    return false;
  }
  name = found.value();
  return true;
}

// Records a class with the slots its instances will get. A typed class takes names and types from
// the record. An untyped one gets slots only if it looks like a Guid or an enum; otherwise
// slotNames stays empty and readUntypedMembers turns the class down.
Index Reader::newClass(RecordTypeEnumeration type, const ClassInfo& info,
                       const MemberTypeInfo* types, qint32 libraryId, const QString& assemblyName) {
  ClassDef definition;
  definition.record = type;
  definition.classInfo = info;
  definition.libraryId = libraryId;
  definition.assemblyName = assemblyName;
  definition.typed = types != nullptr;
  if (types != nullptr) {
    definition.memberTypes = *types;
    definition.slotNames = info.memberNames;
    // Types the record does not give are caught when the members are read.
    const qsizetype typed = std::min(types->binaryTypes.size(), types->additionInfos.size());
    for (qsizetype index = 0; index < typed; ++index) {
      definition.slotBinaryTypes.push_back(types->binaryTypes[index]);
      definition.slotTypes.push_back(types->additionInfos[index].toPrimitiveTypeEnum());
    }
  } else if (info.name == QLatin1String("System.Guid") && info.memberNames.size() == 11) {
    definition.slotNames = guidMemberNames();
  } else if (info.memberNames.size() == 1 && info.memberNames.first() == enumMemberName()) {
    definition.slotNames = {enumMemberName()};
  }
  graph_.classes.push_back(std::move(definition));
  return static_cast<Index>(graph_.classes.size() - 1);
}

// Reserves the slots of all members in one block before the first is read, so nested instances put
// theirs behind it. With 10 values present and a class of 3 slots, this instance owns 10 to 12 and
// one nested in it starts at 13 or later. count stays 0 until members have been read.
Index Reader::newInstance(Index classIndex, qint32 objectId, qint32 classId, bool definesClass) {
  const Index instance = newNode(AbstractObject::Mapping);
  Node& node = graph_.nodes[instance];
  node.objectId = objectId;
  node.classIndex = classIndex;
  node.classId = classId;
  node.definesClass = definesClass;
  node.first = static_cast<qint32>(graph_.values.size());
  graph_.values.resize(graph_.values.size() + graph_.classes[classIndex].slotNames.size());
  return instance;
}

// Reuses a class defined earlier in the stream. metadataId is the id the definition was filed
// under, objectId that of the new instance, which is filed before its members are read so that
// they can refer to it.
bool Reader::onClassWithId(const ClassWithId& record, Value& out) {
  const Filed* filed = graph_.ids.find(record.metadataId);
  const Index classIndex = filed != nullptr ? filed->definition : kNone;
  if (classIndex == kNone) {
    report(QStringLiteral("NrbfReader: Undefined class reference id %1").arg(record.metadataId));
    return false;
  }
  const Index instance = newInstance(classIndex, record.objectId, record.metadataId, false);
  registerObject(record.objectId, instance);
  if (!readMembers(instance)) return false;
  out = nodeValue(instance);
  return true;
}

// The record class decides at compile time what there is to use: only user classes have a library
// id, which must already be known, and only typed ones have member types.
template <typename Record>
bool Reader::onClassRecord(Record& record, RecordTypeEnumeration type, Value& out) {
  constexpr bool kTyped = std::is_same_v<Record, ClassWithMembersAndTypes> ||
                          std::is_same_v<Record, SystemClassWithMembersAndTypes>;
  constexpr bool kUser =
      std::is_same_v<Record, ClassWithMembers> || std::is_same_v<Record, ClassWithMembersAndTypes>;
  QString assemblyName;
  qint32 libraryId = 0;
  if constexpr (kUser) {
    libraryId = record.libraryId;
    if (!libraryName(libraryId, assemblyName)) return false;
  }
  const MemberTypeInfo* types = nullptr;
  if constexpr (kTyped) types = &record.memberTypeInfo;
  const Index classIndex = newClass(type, record.classInfo, types, libraryId, assemblyName);
  const qint32 id = record.classInfo.objectId;
  const Index instance = newInstance(classIndex, id, id, true);
  // findReference goes from the id to the definition to this field, so it has to be set before the
  // members are read.
  graph_.classes[classIndex].instance = instance;
  // Filed before its members are read, so that members referring to the record's id find
  // the instance being read.
  if (id != 0) {
    // Filed as a class, not as an object: a ClassWithId record finds the definition under this id,
    // and a reference finds the instance through it.
    graph_.ids.fileClass(id, classIndex);
    graph_.filings.push_back({true, id, classIndex});
  }
  if (!readMembers(instance)) return false;
  out = nodeValue(instance);
  return true;
}

bool Reader::readMembers(Index instance) {
  const Index classIndex = graph_.nodes[instance].classIndex;
  if (!graph_.classes[classIndex].typed)
    return readUntypedMembers(instance, graph_.classes[classIndex]);
  if (readTypedMembers(instance, classIndex)) return true;
  report(QStringLiteral("NrbfReader: Read class members failed"));
  return false;
}

// Nested records add classes, nodes and values, so the tables are indexed afresh after each.
// The instance counts the members read so far, which are all a failed read leaves it.
bool Reader::readTypedMembers(Index instance, Index classIndex) {
  const qsizetype memberCount = graph_.classes[classIndex].slotNames.size();
  if (static_cast<qsizetype>(graph_.classes[classIndex].slotBinaryTypes.size()) < memberCount) {
    return false;
  }
  const qint32 first = graph_.nodes[instance].first;
  for (qsizetype index = 0; index < memberCount; ++index) {
    const ClassDef& definition = graph_.classes[classIndex];
    // Read into a local, not into the table, because a nested record can enlarge values and move
    // the slot.
    Value value;
    const bool read = definition.slotBinaryTypes[index] == BinaryTypeEnumeration::Primitive
                          ? readScalar(definition.slotTypes[index], value)
                          : readValueRecord(value);
    if (!read) {
      graph_.nodes[instance].count = static_cast<qint32>(index);
      return false;
    }
    graph_.values[first + index] = value;
  }
  graph_.nodes[instance].count = static_cast<qint32>(memberCount);
  return true;
}

bool Reader::readUntypedMembers(Index instance, const ClassDef& definition) {
  // Reads a number of raw's type into the next free slot. count is both the position of that slot
  // and the number of members filled, so it moves only after a successful read.
  const auto store = [&](auto raw, PrimitiveTypeEnumeration type) {
    if (!in_.read(raw)) return false;
    Node& node = graph_.nodes[instance];
    Value& value = graph_.values[node.first + node.count];
    value.kind = Value::Primitive;
    value.type = type;
    value.bits = PrimitiveCodec::toBits(raw);
    ++node.count;
    return true;
  };
  using P = PrimitiveTypeEnumeration;
  // A Guid is 4 + 2 + 2 + 8 = 16 bytes, spread over 11 slots.
  if (definition.slotNames.size() == guidMemberNames().size()) {
    if (!store(qint32{0}, P::Int32) || !store(qint16{0}, P::Int16) || !store(qint16{0}, P::Int16)) {
      return false;
    }
    for (int byte = 0; byte < 8; ++byte) {
      if (!store(qint8{0}, P::SByte)) return false;
    }
    return true;
  }
  if (definition.slotNames.size() == 1) return store(qint32{0}, P::Int32);
  report(
      QStringLiteral("NrbfReader: Unsupported untyped member: %1").arg(definition.classInfo.name));
  return false;
}

// A bare value carries no type of its own, so the caller supplies it. Decimal and String values
// are appended to texts without internText, so equal ones are not shared.
bool Reader::readScalar(PrimitiveTypeEnumeration type, Value& out) {
  return PrimitiveCodec::visit(type, false, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    T native{};
    if (!PrimitiveCodec::readElement(in_, native) || !in_.ok()) return false;
    out.kind = Value::Primitive;
    out.type = type;
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, Decimal>) {
      out.ref = static_cast<qint32>(graph_.texts.size());
      if constexpr (std::is_same_v<T, Decimal>) {
        graph_.texts.push_back(native.text());
      } else {
        graph_.texts.push_back(std::move(native));
      }
    } else {
      out.bits = PrimitiveCodec::toBits(native);
    }
    return true;
  });
}

bool Reader::onMemberPrimitiveTyped(Value& out) {
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
  return Codec::readPrimitiveType(in_, type) && readScalar(type, out);
}

bool Reader::onReference(const MemberReference& record, Value& out) {
  const Index found = graph_.findReference(record.idRef);
  out = found != kNone ? nodeValue(found)
                       : Value{Value::Deferred, PrimitiveTypeEnumeration::None, record.idRef, 0};
  return true;
}

bool Reader::onBinaryArray(const BinaryArray& record, Value& out) {
  qint64 count = 1;
  for (int length : record.lengths) {
    // An array of several dimensions becomes one flat list: lengths 3 and 4 give 12 elements. For
    // lengths that are not negative, testing after each factor keeps the next product within 64
    // bits; 65,536 by 65,536 gives 4,294,967,296 and is refused.
    count *= length;
    if (count > std::numeric_limits<qint32>::max()) {
      report(QStringLiteral("NrbfReader: Array too large"));
      return false;
    }
  }
  // Only elements of BinaryType Primitive are bare values; every other element type (a
  // string, an object, a system or user class, a nested array) is one record per element.
  const Index list = record.binaryType == BinaryTypeEnumeration::Primitive
                         ? readPrimitiveList(count, record.additionInfo.toPrimitiveTypeEnum())
                         : readObjectList(count);
  if (list == kNone) return false;
  graph_.nodes[list].binaryArray = static_cast<Index>(graph_.binaryArrays.size());
  graph_.binaryArrays.push_back(record);
  registerObject(record.objectId, list);
  out = nodeValue(list);
  return true;
}

// Stores only the span: skim moves past the elements, and the node notes where they began and how
// many bytes they took. Fixed-width types are skipped in one step, 40 bytes for 10 Int32 values;
// the others are decoded one by one and dropped, just to find the end.
Index Reader::readPrimitiveList(qint64 count, PrimitiveTypeEnumeration type) {
  const Index list = newNode(AbstractObject::PrimitiveList);
  const qint64 begin = in_.consumed();
  const auto skim = [&] {
    const int elements = static_cast<int>(count);
    if (!PrimitiveCodec::admitsArray(in_, elements, type)) return false;
    if (!variableWidth(type))
      return in_.take(count * PrimitiveCodec::minimumWireSize(type)) != nullptr;
    return PrimitiveCodec::visit(type, false, [&](auto tag) {
      typename decltype(tag)::Type element{};
      for (int index = 0; index < elements; ++index) {
        if (!PrimitiveCodec::readElement(in_, element)) return false;
      }
      return true;
    });
  };
  if (!skim()) {
    report(QStringLiteral("NrbfReader: Read primitive array failed"));
    return kNone;
  }
  Node& node = graph_.nodes[list];
  node.primitiveType = type;
  node.elements = static_cast<qint32>(count);
  node.first = static_cast<qint32>(begin);
  node.count = static_cast<qint32>(in_.consumed() - begin);
  return list;
}

Index Reader::readObjectList(qint64 count) {
  const Index list = newNode(AbstractObject::ObjectList);
  if (allocateElements(count, list) && readElements(list, false)) return list;
  report(QStringLiteral("NrbfReader: Read object array failed"));
  return kNone;
}

Index Reader::readStringList(qint64 count) {
  const Index list = newNode(AbstractObject::StringList);
  if (allocateElements(count, list) && readElements(list, true)) return list;
  report(QStringLiteral("NrbfReader: Read string array failed"));
  return kNone;
}

bool Reader::allocateElements(qint64 count, Index list) {
  if (count < 0) return false;
  // The budget is shared by the object and string lists of one reader: after a list of 1,000,000
  // elements 48,576 are left, and one of 50,000 is refused. Primitive arrays are not charged.
  if (count > elementBudget_) {
    report(QStringLiteral("NrbfReader: Array too large"));
    return false;
  }
  elementBudget_ -= count;
  Node& node = graph_.nodes[list];
  node.first = static_cast<qint32>(graph_.values.size());
  node.count = static_cast<qint32>(count);
  graph_.values.resize(graph_.values.size() + static_cast<size_t>(count));
  return true;
}

// Every record that stands for an object takes one element; a null run takes as many as
// it counts (never moving backwards), and library records in between take none. A string
// array keeps the text of string elements only.
bool Reader::readElements(Index list, bool strings) {
  const qint64 size = graph_.nodes[list].count;
  qint64 index = 0;
  while (index < size) {
    Value element;
    if (!readValueRecord(element)) return false;
    // With size 5 and two elements stored, a run of 3 moves index from 2 to 5 and ends the loop.
    // The skipped slots keep the Empty value they were reserved with.
    if (element.kind == Value::NullRun) {
      index += qMax(0, element.ref);
      continue;
    }
    // Looked up after the element is read, since reading can move the table.
    Value& slot = graph_.values[graph_.nodes[list].first + index];
    if (!strings) {
      slot = element;
    } else if (element.kind == Value::Node &&
               graph_.nodes[element.ref].type == AbstractObject::String) {
      slot = {Value::Text, PrimitiveTypeEnumeration::None, graph_.nodes[element.ref].text, 0};
    }
    ++index;
  }
  return true;
}

// Reads on until a record is not a library record, so libraries may stand between members or
// elements. out is cleared each round so that nothing of a skipped record remains in it.
bool Reader::readValueRecord(Value& out) {
  do {
    out = Value();
    if (!readRecord(&out)) return false;
  } while (lastRecordType_ == RecordTypeEnumeration::BinaryLibrary);
  return true;
}

}  // namespace Brisk::Flat
