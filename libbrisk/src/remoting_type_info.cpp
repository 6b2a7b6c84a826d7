/*
 * Holds the detail that completes a remoting type: nothing, a primitive code, a class name, or a
 * class name with its library id. RemotingTypeInfo is a handle on a reference-counted
 * RemotingTypeInfoData, whose kind says which member of the payload union is live. The
 * constructors set kind and payload together, and the accessors, write() and readableTypeInfo()
 * look at kind before they touch the union. Reading goes through Codec, writing through Parser.
 */
#include "brisk/remoting_type_info.h"

#include <QJsonObject>
#include <utility>

#include "brisk/parser.h"
#include "record_codec.h"
#include "remoting_type_info_data.h"
#include "stream_bounds.h"

namespace Brisk {

ClassTypeInfo::ClassTypeInfo(const QString& typeName, int libraryId)
    : typeName(typeName), libraryId(libraryId) {}

bool ClassTypeInfo::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

// The name goes first, then the id, in whatever byte order the stream is set to; nothing here sets
// it.
bool ClassTypeInfo::write(QDataStream& stream) const {
  if (!Parser::writeString(typeName, stream)) return false;
  stream << libraryId;
  return streamOk(stream);
}

// The base is built afresh, so the copy starts with its own reference count. The member
// initialisers have already made it Empty, which leaves the clean() inside clone() nothing to
// delete.
RemotingTypeInfoData::RemotingTypeInfoData(const RemotingTypeInfoData& other) : QSharedData() {
  clone(other);
}

RemotingTypeInfoData::~RemotingTypeInfoData() { clean(); }

// Overwrites the payload without freeing it, so an owned pointer has to be deleted first, as
// clean() does.
void RemotingTypeInfoData::zeroMem() { payload.bits = 0; }

// The plain payload copy is enough for a primitive code. For the two pointer kinds it is replaced
// by a new object, or both sides would later delete the same one. The other side must be a
// different object, because this one is emptied first.
void RemotingTypeInfoData::clone(const RemotingTypeInfoData& other) {
  clean();
  kind = other.kind;
  payload = other.payload;
  if (kind == RemotingTypeInfo::SystemClass)
    payload.className = new QString(*other.payload.className);
  if (kind == RemotingTypeInfo::Class) {
    payload.classTypeInfo = new ClassTypeInfo(*other.payload.classTypeInfo);
  }
}

// The kind picks the type to delete, so it is reset last. Afterwards the object is Empty, and a
// second call does nothing harmful.
void RemotingTypeInfoData::clean() {
  if (kind == RemotingTypeInfo::SystemClass) delete payload.className;
  if (kind == RemotingTypeInfo::Class) delete payload.classTypeInfo;
  zeroMem();
  kind = RemotingTypeInfo::Empty;
}

// Ownership moves with the pointer because payload and kind change places together; the reference
// counts stay where they are.
void RemotingTypeInfoData::swap(RemotingTypeInfoData& other) noexcept {
  std::swap(payload, other.payload);
  std::swap(kind, other.kind);
}

RemotingTypeInfo::RemotingTypeInfo() : d(new RemotingTypeInfoData) {}

RemotingTypeInfo::RemotingTypeInfo(PrimitiveTypeEnumeration primitiveType) : RemotingTypeInfo() {
  d->kind = Primitive;
  d->payload.primitiveType = primitiveType;
}

RemotingTypeInfo::RemotingTypeInfo(const QString& className) : RemotingTypeInfo() {
  d->kind = SystemClass;
  d->payload.className = new QString(className);
}

RemotingTypeInfo::RemotingTypeInfo(const ClassTypeInfo& classTypeInfo) : RemotingTypeInfo() {
  d->kind = Class;
  d->payload.classTypeInfo = new ClassTypeInfo(classTypeInfo);
}

RemotingTypeInfo::RemotingTypeInfo(const RemotingTypeInfo& other) = default;
RemotingTypeInfo& RemotingTypeInfo::operator=(const RemotingTypeInfo& other) = default;
RemotingTypeInfo::~RemotingTypeInfo() = default;

bool RemotingTypeInfo::isValid() const { return d->kind != Empty; }
RemotingTypeInfo::Kind RemotingTypeInfo::type() const { return static_cast<Kind>(d->kind); }

// Any other kind gives None, so a pointer in the union is never read as a code.
PrimitiveTypeEnumeration RemotingTypeInfo::toPrimitiveTypeEnum() const {
  return d->kind == Primitive ? d->payload.primitiveType : PrimitiveTypeEnumeration::None;
}

QString RemotingTypeInfo::toString() const {
  return d->kind == SystemClass ? *d->payload.className : QString();
}

ClassTypeInfo RemotingTypeInfo::toClassTypeInfo() const {
  return d->kind == Class ? *d->payload.classTypeInfo : ClassTypeInfo();
}

// The binary type comes from the caller because write() puts no kind into the stream.
bool RemotingTypeInfo::read(QDataStream& stream, BinaryTypeEnumeration binaryType) {
  StreamInput in(stream);
  return Codec::readTypeInfo(in, *this, binaryType);
}

// An Empty info writes no bytes and still succeeds.
bool RemotingTypeInfo::write(QDataStream& stream) const {
  switch (d->kind) {
    case Primitive:
      return Parser::writePrimitiveTypeEnum(d->payload.primitiveType, stream);
    case SystemClass:
      return Parser::writeString(*d->payload.className, stream);
    case Class:
      return d->payload.classTypeInfo->write(stream);
    default:
      return true;
  }
}

QJsonValue RemotingTypeInfo::readableTypeInfo() const {
  switch (d->kind) {
    case Primitive:
      return Parser::strPrimitiveTypeEnum(d->payload.primitiveType);
    case SystemClass:
      return *d->payload.className;
    case Class:
      return QJsonObject{{"typeName", d->payload.classTypeInfo->typeName},
                         {"libraryId", d->payload.classTypeInfo->libraryId}};
    default:
      return QJsonValue(QJsonValue::Null);
  }
}

}  // namespace Brisk
