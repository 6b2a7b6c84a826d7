// The bodies of the records, read by one template for every input (see input.h). The record
// type byte in front of a body belongs to the reader.
#pragma once

#include "brisk/array_records.h"
#include "brisk/class_records.h"
#include "brisk/method_records.h"
#include "brisk/remoting_type_info.h"
#include "brisk/simple_records.h"
#include "input.h"
#include "primitive_codec.h"
#include "value_codec.h"

namespace Brisk::Codec {

template <typename In>
bool readRecord(In& in, SerializationHeader& record) {
  return in.read(record.rootId) && in.read(record.headerId) && in.read(record.majorVersion) &&
         in.read(record.minorVersion);
}

template <typename In>
bool readRecord(In& in, ClassWithId& record) {
  return in.read(record.objectId) && in.read(record.metadataId);
}

template <typename In>
bool readRecord(In& in, BinaryLibrary& record) {
  return in.read(record.libraryId) && readString(in, record.libraryName);
}

template <typename In>
bool readRecord(In& in, BinaryObjectString& record) {
  return in.read(record.objectId) && readString(in, record.value);
}

// Only ids above 0 name an object.
template <typename In>
bool readRecord(In& in, MemberReference& record) {
  return in.read(record.idRef) && record.idRef > 0;
}

template <typename In>
bool readNullRun(In& in, ObjectNullMultiple& record, bool oneByte) {
  if (!oneByte) return in.read(record.nullCount);
  quint8 count = 0;
  const bool read = in.read(count);
  record.nullCount = count;
  return read;
}

// Counts from the stream are not reserved up front: every entry takes at least one byte, so
// a corrupt count ends at the end of the data instead of allocating for it.
template <typename In>
bool readRecord(In& in, ClassInfo& record) {
  if (!in.read(record.objectId) || !readString(in, record.name) || !in.read(record.memberCount)) {
    return false;
  }
  for (qint32 index = 0; index < record.memberCount; ++index) {
    QString memberName;
    if (!readString(in, memberName)) return false;
    record.memberNames.append(memberName);
  }
  return true;
}

template <typename In>
bool readRecord(In& in, ClassTypeInfo& record) {
  return readString(in, record.typeName) && in.read(record.libraryId);
}

// Reads the form that binaryType selects; unchanged on failure.
template <typename In>
bool readTypeInfo(In& in, RemotingTypeInfo& info, BinaryTypeEnumeration binaryType) {
  switch (binaryType) {
    case BinaryTypeEnumeration::Primitive:
    case BinaryTypeEnumeration::PrimitiveArray: {
      PrimitiveTypeEnumeration primitiveType = PrimitiveTypeEnumeration::None;
      if (!readPrimitiveType(in, primitiveType)) return false;
      info = RemotingTypeInfo(primitiveType);
      return true;
    }
    case BinaryTypeEnumeration::SystemClass: {
      QString className;
      if (!readString(in, className)) return false;
      info = RemotingTypeInfo(className);
      return true;
    }
    case BinaryTypeEnumeration::Class: {
      ClassTypeInfo classTypeInfo;
      if (!readRecord(in, classTypeInfo)) return false;
      info = RemotingTypeInfo(classTypeInfo);
      return true;
    }
    default:
      info = RemotingTypeInfo();
      return true;
  }
}

template <typename In>
bool readMemberTypes(In& in, MemberTypeInfo& record, int memberCount) {
  for (int index = 0; index < memberCount; ++index) {
    BinaryTypeEnumeration binaryType = BinaryTypeEnumeration::None;
    if (!readBinaryType(in, binaryType)) return false;
    record.binaryTypes.append(binaryType);
  }
  for (int index = 0; index < memberCount; ++index) {
    RemotingTypeInfo info;
    if (!readTypeInfo(in, info, record.binaryTypes[index])) return false;
    record.additionInfos.append(info);
  }
  return true;
}

template <typename In>
bool readRecord(In& in, ClassWithMembers& record) {
  return readRecord(in, record.classInfo) && in.read(record.libraryId);
}

template <typename In>
bool readRecord(In& in, ClassWithMembersAndTypes& record) {
  return readRecord(in, record.classInfo) &&
         readMemberTypes(in, record.memberTypeInfo, record.classInfo.memberCount) &&
         in.read(record.libraryId);
}

template <typename In>
bool readRecord(In& in, SystemClassWithMembers& record) {
  return readRecord(in, record.classInfo);
}

template <typename In>
bool readRecord(In& in, SystemClassWithMembersAndTypes& record) {
  return readRecord(in, record.classInfo) &&
         readMemberTypes(in, record.memberTypeInfo, record.classInfo.memberCount);
}

template <typename In>
bool readRecord(In& in, ArrayInfo& record) {
  return in.read(record.objectId) && in.read(record.length);
}

template <typename In>
bool readRecord(In& in, ArraySinglePrimitive& record) {
  return readRecord(in, record.arrayInfo) && readPrimitiveType(in, record.primitiveType);
}

template <typename In>
bool readRecord(In& in, ArraySingleObject& record) {
  return readRecord(in, record.arrayInfo);
}

template <typename In>
bool readRecord(In& in, ArraySingleString& record) {
  return readRecord(in, record.arrayInfo);
}

// Negative lengths are refused with the status left Ok. Each length and bound takes four
// bytes, so a corrupt rank ends at the end of the data.
template <typename In>
bool readRecord(In& in, BinaryArray& record) {
  if (!in.read(record.objectId) || !readBinaryArrayType(in, record.binaryArrayType) ||
      !in.read(record.rank)) {
    return false;
  }
  for (qint32 index = 0; index < record.rank; ++index) {
    qint32 length = 0;
    if (!in.read(length) || length < 0) return false;
    record.lengths.append(length);
  }
  if (record.hasLowerBounds()) {
    for (qint32 index = 0; index < record.rank; ++index) {
      qint32 bound = 0;
      if (!in.read(bound)) return false;
      record.lowerBounds.append(bound);
    }
  }
  return readBinaryType(in, record.binaryType) &&
         readTypeInfo(in, record.additionInfo, record.binaryType);
}

// The value of type whose native form is |native|, kept as it is (a Boolean keeps its byte).
template <typename T>
PrimitiveValue primitiveValueOf(PrimitiveTypeEnumeration type, const T& native) {
  PrimitiveValue value(type);
  *static_cast<T*>(value.data()) = native;
  return value;
}

// A type byte, then one value of that type; the value is unchanged on failure.
template <typename In>
bool readTypedValue(In& in, PrimitiveValue& value) {
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
  if (!readPrimitiveType(in, type)) return false;
  return PrimitiveCodec::visit(type, false, [&](auto tag) {
    typename decltype(tag)::Type read{};
    if (!PrimitiveCodec::readElement(in, read) || !in.ok()) return false;
    value = primitiveValueOf(type, read);
    return true;
  });
}

template <typename In>
bool readRecord(In& in, ValueWithCode& record) {
  return readTypedValue(in, record.value);
}

template <typename In>
bool readRecord(In& in, StringValueWithCode& record) {
  return readPrimitiveType(in, record.primitiveType) && readString(in, record.value);
}

template <typename In>
bool readRecord(In& in, ArrayOfValueWithCode& record) {
  qint32 count = 0;
  if (!in.read(count)) return false;
  // Not reserved: every entry takes at least two bytes, so a corrupt count ends at the end
  // of the data.
  for (qint32 index = 0; index < count; ++index) {
    ValueWithCode entry;
    if (!readRecord(in, entry)) return false;
    record.values.append(entry);
  }
  return true;
}

// Flags of a method record saying which parts follow inline.
constexpr qint32 kArgsInline = 0x02;
constexpr qint32 kContextInline = 0x20;
constexpr qint32 kReturnValueInline = 0x800;

template <typename In>
bool readRecord(In& in, BinaryMethodCall& record) {
  if (!in.read(record.messageEnum) || !readRecord(in, record.methodName) ||
      !readRecord(in, record.typeName)) {
    return false;
  }
  if ((record.messageEnum & kContextInline) != 0 && !readRecord(in, record.callContext)) {
    return false;
  }
  return (record.messageEnum & kArgsInline) == 0 || readRecord(in, record.args);
}

template <typename In>
bool readRecord(In& in, BinaryMethodReturn& record) {
  if (!in.read(record.messageEnum)) return false;
  if ((record.messageEnum & kReturnValueInline) != 0 && !readRecord(in, record.returnValue)) {
    return false;
  }
  if ((record.messageEnum & kContextInline) != 0 && !readRecord(in, record.callContext)) {
    return false;
  }
  return (record.messageEnum & kArgsInline) == 0 || readRecord(in, record.args);
}

// The body of a record read through the public interface of its class.
template <typename Record>
bool readFromStream(QDataStream& stream, Record& record) {
  StreamInput in(stream);
  return readRecord(in, record);
}

}  // namespace Brisk::Codec
