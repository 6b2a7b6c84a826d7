/*
 * Turns a registry into an NRBF stream: header, libraries, then objects and class definitions in
 * ascending id, closed by the end record. Writing is depth first: an object that holds others
 * writes them inline, and one with a positive id that was written before appears only as a
 * reference. The set of written ids ties these paths together, since the top-level loop skips what
 * nesting has covered. A failure stops the run at once, but bytes already sent stay in the stream,
 * so the caller must discard a failed output.
 */
#include "brisk/nrbf_writer.h"

#include <QDebug>

#include "brisk/array_records.h"
#include "brisk/parser.h"
#include "brisk/simple_records.h"

namespace Brisk {

namespace {

using R = RecordTypeEnumeration;

void report(const QString& message) { qDebug().noquote() << message; }

void reportUnder(const QString& name) {
  report(name.isEmpty() ? QStringLiteral("NrbfWriter: Write failed")
                        : QStringLiteral("NrbfWriter: Write %1 failed").arg(name));
}

// A null pointer and a null node of count one mean the same to the writer, and both go out as a
// plain ObjectNull record.
bool isSingleNull(const QSharedPointer<AbstractObject>& object) {
  return object.isNull() || (object->type == AbstractObject::OneOrMoreNull &&
                             qSharedPointerCast<OneOrMoreNullObject>(object)->count == 1);
}

// Writes count elements, each run of two or more nulls as one null-run record.
template <typename IsNull, typename WriteOne, typename WriteRun>
bool writeWithNullRuns(qsizetype count, IsNull isNull, WriteOne writeOne, WriteRun writeRun) {
  // For x, null, null, null, y the calls are writeOne(0), writeRun(3) and writeOne(4). A lone null
  // goes to writeOne, so that callback must cope with null elements, while writeRun gets counts of
  // two or more.
  qsizetype index = 0;
  while (index < count) {
    qsizetype end = index;
    while (end < count && isNull(end)) ++end;
    if (end - index >= 2) {
      if (!writeRun(static_cast<int>(end - index))) return false;
      index = end;
      continue;
    }
    if (!writeOne(index)) return false;
    ++index;
  }
  return true;
}

}  // namespace

NrbfWriter::NrbfWriter(QDataStream* stream) : stream_(stream) {}

// The copied registry shares the objects and the ownership token, so they keep their members while
// the writer holds this copy, even if the caller's registry goes first. The stream must be
// non-null and stay valid until the last write.
NrbfWriter::NrbfWriter(QDataStream* stream, const NrbfRegistry& registry)
    : registry_(registry), stream_(stream) {}

NrbfWriter::~NrbfWriter() = default;

void NrbfWriter::setRegistry(const NrbfRegistry& registry) { registry_ = registry; }

bool NrbfWriter::writeRecordType(RecordTypeEnumeration type) {
  if (Parser::writeRecordTypeEnum(type, *stream_)) return true;
  reportUnder(QStringLiteral("record type"));
  return false;
}

bool NrbfWriter::write() {
  if (registry_.header.isNull()) {
    report(QStringLiteral("NrbfWriter: Header is not defined"));
    return false;
  }
  // A writer may run more than once. Ids left from an earlier run would turn objects into
  // references to records that this stream doesn't hold.
  writtenIds_.clear();
  if (!writeRecordType(R::SerializedStreamHeader)) return false;
  if (!registry_.header->write(*stream_)) {
    report(QStringLiteral("NrbfWriter: Failed to write header"));
    return false;
  }
  for (auto library = registry_.libraries.cbegin(); library != registry_.libraries.cend();
       ++library) {
    if (!writeRecordType(R::BinaryLibrary)) return false;
    BinaryLibrary record;
    record.libraryId = library.key();
    record.libraryName = library.value();
    if (!record.write(*stream_)) {
      report(QStringLiteral("NrbfWriter: Failed to write libraries"));
      return false;
    }
  }
  // Objects and class definitions merge in ascending id; on a tie the object comes first.
  auto object = registry_.objects.cbegin();
  auto definition = registry_.classes.cbegin();
  while (object != registry_.objects.cend() || definition != registry_.classes.cend()) {
    // Suppose id 3 names both an instance and the definition it came with. The instance is taken
    // first, writeMapping sends it through the definition, and the definition's own turn is
    // skipped because 3 is then among the written ids.
    const bool takeObject =
        definition == registry_.classes.cend() ||
        (object != registry_.objects.cend() && object.key() <= definition.key());
    const qint32 id = takeObject ? object.key() : definition.key();
    const QSharedPointer<AbstractObject> next =
        takeObject ? object.value() : QSharedPointer<AbstractObject>(definition.value());
    if (takeObject) {
      ++object;
    } else {
      ++definition;
    }
    // Entries under a negative id get no record at this level and appear only where another object
    // holds them. The second test passes over entries that were already written inside another
    // object.
    if (id < 0 || writtenIds_.contains(id)) continue;
    if (!writeObject(next)) return false;
  }
  return writeRecordType(R::MessageEnd);
}

bool NrbfWriter::writeObject(const QSharedPointer<AbstractObject>& object) {
  if (isSingleNull(object)) return writeRecordType(R::ObjectNull);
  // An object the stream already holds (a reference read as the object itself) is referred
  // to; writing it again would give two records the same id.
  if (object->objectId > 0 && writtenIds_.contains(object->objectId)) {
    return writeReference(object->objectId);
  }
  // The id is recorded before the contents are written, which is what ends a cycle. If object 1
  // holds itself as a member, the inner call finds 1 in the set and writes a reference; recording
  // it afterwards would recurse without end.
  writtenIds_.insert(object->objectId);
  switch (object->type) {
    case AbstractObject::Mapping:
      return writeMapping(qSharedPointerCast<MappingObject>(object));
    case AbstractObject::ClassMember:
      return writeClassDefinition(qSharedPointerCast<ClassMemberObject>(object));
    case AbstractObject::DeferredReference:
      // The target isn't looked up, because the format lets a reference come before the record it
      // names.
      return writeReference(qSharedPointerCast<DeferredReferenceObject>(object)->idRef);
    case AbstractObject::Primitive: {
      // The value stands where a record is expected, so its type goes out with it. Members
      // declared as primitive don't come through here; writeMembers sends them bare.
      MemberPrimitiveTyped record;
      record.value = qSharedPointerCast<PrimitiveObject>(object)->value;
      if (!writeRecordType(R::MemberPrimitiveTyped)) return false;
      if (record.write(*stream_)) return true;
      reportUnder(QStringLiteral("MemberPrimitiveTyped record"));
      return false;
    }
    case AbstractObject::String:
      return writeString(object->objectId, qSharedPointerCast<StringObject>(object)->value);
    case AbstractObject::OneOrMoreNull:
      // A count of one doesn't reach this case, since the null test at the top has already written
      // it as ObjectNull.
      return writeNullObjects(qSharedPointerCast<OneOrMoreNullObject>(object)->count);
    case AbstractObject::PrimitiveList:
      return writePrimitiveList(qSharedPointerCast<PrimitiveListObject>(object));
    case AbstractObject::StringList:
      return writeStringList(qSharedPointerCast<StringListObject>(object));
    case AbstractObject::ObjectList:
      return writeObjectList(qSharedPointerCast<ObjectListObject>(object));
  }
  // Passing the object over would leave a stream that silently lacks it.
  report(QStringLiteral("NrbfWriter: Unsupported object type"));
  return false;
}

bool NrbfWriter::writeMapping(const QSharedPointer<MappingObject>& instance) {
  const QSharedPointer<ClassMemberObject> definition = registry_.classes.value(instance->classId);
  if (definition.isNull()) {
    report(QStringLiteral("NrbfWritter: Undefined class reference id %1").arg(instance->classId));
    return false;
  }
  // The instance that a class-defining record carried (as the reader files it) is written
  // with its definition, which must come before any ClassWithId that refers to it.
  if (definition->mapping == instance) return writeClassDefinition(definition);
  // Without member types nothing tells which members are bare values and which are records, so
  // such a definition is refused before any byte of the record is sent.
  if (!definition->hasMemberTypes()) {
    report(QStringLiteral("NrbfWritter: Unsupported class record without types"));
    return false;
  }
  ClassWithId record;
  record.objectId = instance->objectId;
  record.metadataId = instance->classId;
  if (!writeRecordType(R::ClassWithId)) return false;
  if (!record.write(*stream_)) {
    reportUnder(QStringLiteral("ClassWithId record"));
    return false;
  }
  // A ClassWithId record repeats neither names nor types, so the values must follow in the order
  // of the definition. That is why the definition's name list drives the loop and not the
  // instance's own map.
  if (!writeMembers(instance, definition->classInfo.memberNames, definition->memberTypeInfo)) {
    reportUnder(QStringLiteral("members"));
    return false;
  }
  return true;
}

bool NrbfWriter::writeClassDefinition(const QSharedPointer<ClassMemberObject>& definition) {
  if (!definition->hasMemberTypes()) {
    report(QStringLiteral("NrbfWritter: Unsupported class record without types"));
    return false;
  }
  // A definition read from a stream keeps its id in its class information only.
  writtenIds_.insert(definition->classInfo.objectId);
  // The instance's values are part of the defining record, so a definition without an instance
  // can't be completed. Testing this before the record type goes out avoids leaving half a record
  // behind.
  if (definition->mapping.isNull()) {
    reportUnder(QStringLiteral("members"));
    return false;
  }
  if (definition->classType == ClassMemberObject::UserClassType) {
    ClassWithMembersAndTypes record;
    record.classInfo = definition->classInfo;
    record.memberTypeInfo = definition->memberTypeInfo;
    record.libraryId = definition->libraryId;
    if (!writeRecordType(R::ClassWithMembersAndTypes)) return false;
    if (!record.write(*stream_)) {
      report(QStringLiteral("NrbfWriter: Write ClassWithMembersAndTypes record failed."));
      return false;
    }
  } else {
    // This record has no library id, so the definition's libraryId is not written in this branch.
    SystemClassWithMembersAndTypes record;
    record.classInfo = definition->classInfo;
    record.memberTypeInfo = definition->memberTypeInfo;
    if (!writeRecordType(R::SystemClassWithMembersAndTypes)) return false;
    if (!record.write(*stream_)) {
      reportUnder(QStringLiteral("SystemClassWithMembersAndTypes record"));
      return false;
    }
  }
  if (!writeMembers(definition->mapping, definition->classInfo.memberNames,
                    definition->memberTypeInfo)) {
    reportUnder(QStringLiteral("members"));
    return false;
  }
  return true;
}

bool NrbfWriter::writeMembers(const QSharedPointer<MappingObject>& instance,
                              const QList<QString>& memberNames,
                              const MemberTypeInfo& memberTypes) {
  // The loop indexes binaryTypes by the position of the name, so a type list shorter than the name
  // list is refused. A named member that the instance lacks is an error and isn't written as null;
  // members the definition doesn't name are ignored.
  if (instance.isNull() || memberTypes.binaryTypes.size() < memberNames.size()) return false;
  for (qsizetype index = 0; index < memberNames.size(); ++index) {
    const QString& name = memberNames[index];
    const auto member = instance->members.constFind(name);
    if (member == instance->members.constEnd()) {
      report(QStringLiteral("NrbfWriter: Undefined object member %1").arg(name));
      return false;
    }
    const QSharedPointer<AbstractObject>& value = member.value();
    // Members of any other declared type go out as full records, where null has a form of its own.
    // A primitive slot has no such form, so a null there is refused below.
    if (memberTypes.binaryTypes[index] != BinaryTypeEnumeration::Primitive) {
      if (!writeObject(value)) return false;
      continue;
    }
    // A bare value of another type than declared would shift every byte after it.
    const PrimitiveTypeEnumeration declared =
        memberTypes.additionInfos.value(index).toPrimitiveTypeEnum();
    // For example, an Int16 value in a slot declared Int32 would send two bytes where the reader
    // takes four. A slot whose declared type comes out as None accepts any primitive.
    if (value.isNull() || value->type != AbstractObject::Primitive ||
        (declared != PrimitiveTypeEnumeration::None &&
         qSharedPointerCast<PrimitiveObject>(value)->value.type() != declared)) {
      report(
          QStringLiteral("NrbfWriter: Conflicting type info and real data of member %1").arg(name));
      return false;
    }
    if (!qSharedPointerCast<PrimitiveObject>(value)->value.write(*stream_)) return false;
  }
  return true;
}

bool NrbfWriter::writeNullObjects(int count) {
  // The short record keeps its count in one byte: 255 nulls still fit, while 256 need the wider
  // form.
  const bool oneByte = count <= 255;
  if (!writeRecordType(oneByte ? R::ObjectNullMultiple256 : R::ObjectNullMultiple)) return false;
  ObjectNullMultiple record;
  record.nullCount = count;
  if (record.write(*stream_, oneByte)) return true;
  reportUnder(oneByte ? QStringLiteral("ObjectNullMultiple256 record")
                      : QStringLiteral("ObjectNullMultiple record"));
  return false;
}

bool NrbfWriter::writeReference(qint32 idRef) {
  MemberReference record;
  record.idRef = idRef;
  if (!writeRecordType(R::MemberReference)) return false;
  if (record.write(*stream_)) return true;
  reportUnder(QStringLiteral("MemberReference record"));
  return false;
}

bool NrbfWriter::writeString(qint32 id, const QString& value) {
  BinaryObjectString record;
  record.objectId = id;
  record.value = value;
  if (!writeRecordType(R::BinaryObjectString)) return false;
  if (record.write(*stream_)) return true;
  reportUnder(QStringLiteral("BinaryObjectString record"));
  return false;
}

bool NrbfWriter::writeListHeader(const ListObject& list, RecordTypeEnumeration singleType,
                                 const QString& singleName,
                                 const std::function<bool()>& writeSingle) {
  // A list marked as a binary array is headed by its stored record just as it is, so the id and
  // lengths in that record must already agree with the list's values. Otherwise singleType names
  // the record and writeSingle writes its body.
  if (list.isBinaryArray) {
    if (!writeRecordType(R::BinaryArray)) return false;
    if (list.binaryArray.write(*stream_)) return true;
    reportUnder(QStringLiteral("BinaryArray record"));
    return false;
  }
  if (!writeRecordType(singleType)) return false;
  if (writeSingle()) return true;
  reportUnder(singleName);
  return false;
}

bool NrbfWriter::writePrimitiveList(const QSharedPointer<PrimitiveListObject>& list) {
  const bool header = writeListHeader(*list, R::ArraySinglePrimitive,
                                      QStringLiteral("ArraySinglePrimitive record"), [&] {
                                        ArraySinglePrimitive record;
                                        record.arrayInfo.objectId = list->objectId;
                                        record.arrayInfo.length = list->values.size();
                                        record.primitiveType = list->values.type();
                                        return record.write(*stream_);
                                      });
  if (!header) return false;
  // The elements follow bare, one after another, because the header has already given their type.
  // No null records can occur among them.
  if (list->values.write(*stream_)) return true;
  reportUnder(QStringLiteral("BinaryArray record"));
  return false;
}

// Ids are taken upward from the previous element's: an id the registry holds for this very
// string (it was read from a stream) is reused, an id no object holds is taken, and ids of
// other objects are passed over. Reading the written stream back therefore files each string
// under the id it is written with again.
qint32 NrbfWriter::stringElementId(qint32 previousId, const QString& value) {
  // Take a list with id 5, where 6 files the string "a", 7 files a mapping and 8 is free. The
  // element "a" gets 6; "b" after it passes over 7 and gets 8. Taking 7 would clash with the
  // mapping, which goes out under that id itself.
  for (qint32 candidate = previousId + 1;; ++candidate) {
    if (writtenIds_.contains(candidate) || registry_.classes.contains(candidate)) continue;
    const auto filed = registry_.objects.constFind(candidate);
    if (filed == registry_.objects.cend()) return candidate;
    const QSharedPointer<AbstractObject>& object = filed.value();
    if (!object.isNull() && object->type == AbstractObject::String &&
        qSharedPointerCast<StringObject>(object)->value == value) {
      return candidate;
    }
  }
}

// A string array carries its elements as records, like any array of references: each string
// as a BinaryObjectString with an id of its own, nulls as null records.
bool NrbfWriter::writeStringList(const QSharedPointer<StringListObject>& list) {
  const bool header =
      writeListHeader(*list, R::ArraySingleString, QStringLiteral("ArraySingleString record"), [&] {
        ArraySingleString record;
        record.arrayInfo.objectId = list->objectId;
        record.arrayInfo.length = list->values.size();
        return record.write(*stream_);
      });
  if (!header) return false;
  qint32 previousId = list->objectId;
  const QList<QString>& values = list->values;
  // The test is isNull and not isEmpty: a string that is empty but not null gets a
  // BinaryObjectString of its own, so the stream keeps the two apart.
  const bool written = writeWithNullRuns(
      values.size(), [&](qsizetype index) { return values[index].isNull(); },
      [&](qsizetype index) {
        if (values[index].isNull()) return writeRecordType(R::ObjectNull);
        const qint32 id = stringElementId(previousId, values[index]);
        // Marking the id keeps write() from sending a string filed under it a second time, and
        // keeps later lists from picking the same id.
        writtenIds_.insert(id);
        previousId = id;
        return writeString(id, values[index]);
      },
      [&](int count) { return writeNullObjects(count); });
  if (!written) reportUnder(QStringLiteral("string"));
  return written;
}

bool NrbfWriter::writeObjectList(const QSharedPointer<ObjectListObject>& list) {
  const bool header =
      writeListHeader(*list, R::ArraySingleObject, QStringLiteral("ArraySingleObject record"), [&] {
        ArraySingleObject record;
        record.arrayInfo.objectId = list->objectId;
        record.arrayInfo.length = list->values.size();
        return record.write(*stream_);
      });
  if (!header) return false;
  const QList<QSharedPointer<AbstractObject>>& values = list->values;
  // Elements pass through writeObject, so an object with a positive id that appears twice in the
  // list is written in full once and as a reference the second time.
  return writeWithNullRuns(
      values.size(), [&](qsizetype index) { return isSingleNull(values[index]); },
      [&](qsizetype index) {
        if (writeObject(values[index])) return true;
        reportUnder(QStringLiteral("object"));
        return false;
      },
      [&](int count) { return writeNullObjects(count); });
}

}  // namespace Brisk
