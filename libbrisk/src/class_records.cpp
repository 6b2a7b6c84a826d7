#include "brisk/class_records.h"

#include "brisk/parser.h"
#include "stream_bounds.h"

namespace Brisk {

// Counts from the stream are not reserved up front: every entry takes at least one byte, so
// a corrupt count ends at the end of the data instead of allocating for it.

bool ClassInfo::read(QDataStream& stream) {
  stream >> objectId;
  if (!streamOk(stream) || !Parser::readString(name, stream)) return false;
  stream >> memberCount;
  if (!streamOk(stream)) return false;
  for (qint32 index = 0; index < memberCount; ++index) {
    QString memberName;
    if (!Parser::readString(memberName, stream)) return false;
    memberNames.append(memberName);
  }
  return true;
}

bool ClassInfo::write(QDataStream& stream) const {
  stream << objectId;
  if (!streamOk(stream) || !Parser::writeString(name, stream)) return false;
  stream << memberCount;
  if (!streamOk(stream)) return false;
  for (const QString& memberName : memberNames) {
    if (!Parser::writeString(memberName, stream)) return false;
  }
  return true;
}

bool MemberTypeInfo::read(QDataStream& stream, int memberCount) {
  for (int index = 0; index < memberCount; ++index) {
    BinaryTypeEnumeration binaryType = BinaryTypeEnumeration::None;
    if (!Parser::readBinaryTypeEnum(binaryType, stream)) return false;
    binaryTypes.append(binaryType);
  }
  for (int index = 0; index < memberCount; ++index) {
    RemotingTypeInfo info;
    if (!info.read(stream, binaryTypes[index])) return false;
    additionInfos.append(info);
  }
  return true;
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

bool ClassWithMembers::read(QDataStream& stream) {
  if (!classInfo.read(stream)) return false;
  stream >> libraryId;
  return streamOk(stream);
}

bool ClassWithMembers::write(QDataStream& stream) const {
  if (!classInfo.write(stream)) return false;
  stream << libraryId;
  return streamOk(stream);
}

bool ClassWithMembersAndTypes::read(QDataStream& stream) {
  if (!classInfo.read(stream) || !memberTypeInfo.read(stream, classInfo.memberCount)) {
    return false;
  }
  stream >> libraryId;
  return streamOk(stream);
}

bool ClassWithMembersAndTypes::write(QDataStream& stream) const {
  if (!classInfo.write(stream) || !memberTypeInfo.write(stream)) return false;
  stream << libraryId;
  return streamOk(stream);
}

bool SystemClassWithMembers::read(QDataStream& stream) { return classInfo.read(stream); }

bool SystemClassWithMembers::write(QDataStream& stream) const { return classInfo.write(stream); }

bool SystemClassWithMembersAndTypes::read(QDataStream& stream) {
  return classInfo.read(stream) && memberTypeInfo.read(stream, classInfo.memberCount);
}

bool SystemClassWithMembersAndTypes::write(QDataStream& stream) const {
  return classInfo.write(stream) && memberTypeInfo.write(stream);
}

}  // namespace Brisk
