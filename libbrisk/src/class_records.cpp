/*
 * Writes the class records field by field and hands their reading to Codec. The larger records are
 * built from the smaller ones: ClassInfo goes first, then the member types where the record has
 * them, then the library id for classes that are not system classes. Each write stops at the first
 * failure and returns false, which can leave part of the record in the stream. No write here puts
 * out the record type code.
 */
#include "brisk/class_records.h"

#include "brisk/parser.h"
#include "record_codec.h"
#include "stream_bounds.h"

namespace Brisk {

// Counts from the stream are not reserved up front: every entry takes at least one byte, so
// a corrupt count ends at the end of the data instead of allocating for it.

bool ClassInfo::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool ClassInfo::write(QDataStream& stream) const {
  stream << objectId;
  if (!streamOk(stream) || !Parser::writeString(name, stream)) return false;
  // This is the stored field, not the size of memberNames; the two have to agree, or a reader
  // would take the wrong number of names.
  stream << memberCount;
  if (!streamOk(stream)) return false;
  for (const QString& memberName : memberNames) {
    if (!Parser::writeString(memberName, stream)) return false;
  }
  return true;
}

// The member types carry no count of their own, as write shows, so the caller has to supply it.
bool MemberTypeInfo::read(QDataStream& stream, int memberCount) {
  StreamInput in(stream);
  return Codec::readMemberTypes(in, *this, memberCount);
}

bool MemberTypeInfo::write(QDataStream& stream) const {
  for (BinaryTypeEnumeration binaryType : binaryTypes) {
    if (!Parser::writeBinaryTypeEnum(binaryType, stream)) return false;
  }
  for (const RemotingTypeInfo& info : additionInfos) {
    if (!info.write(stream)) return false;
  }
  return true;
}

bool ClassWithMembers::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool ClassWithMembers::write(QDataStream& stream) const {
  if (!classInfo.write(stream)) return false;
  stream << libraryId;
  return streamOk(stream);
}

bool ClassWithMembersAndTypes::read(QDataStream& stream) {
  return Codec::readFromStream(stream, *this);
}

bool ClassWithMembersAndTypes::write(QDataStream& stream) const {
  if (!classInfo.write(stream) || !memberTypeInfo.write(stream)) return false;
  stream << libraryId;
  return streamOk(stream);
}

bool SystemClassWithMembers::read(QDataStream& stream) { return classInfo.read(stream); }

bool SystemClassWithMembers::write(QDataStream& stream) const { return classInfo.write(stream); }

bool SystemClassWithMembersAndTypes::read(QDataStream& stream) {
  return Codec::readFromStream(stream, *this);
}

bool SystemClassWithMembersAndTypes::write(QDataStream& stream) const {
  return classInfo.write(stream) && memberTypeInfo.write(stream);
}

}  // namespace Brisk
