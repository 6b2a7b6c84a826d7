/*
 * Models the records that introduce a class in a stream, built from two shared parts, names and
 * member types, and differing in whether they carry types and a library id.
 */
#pragma once

#include <QDataStream>
#include <QList>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/enumerations.h"
#include "brisk/remoting_type_info.h"

// The four class-defining records and their parts.
namespace Brisk {

class BRISK_EXPORT ClassInfo {
 public:
  bool read(QDataStream& stream);
  // Writes the stored memberCount, then every name; the two must agree.
  bool write(QDataStream& stream) const;

  qint32 objectId = 0;
  QString name;
  qint32 memberCount = 0;
  QList<QString> memberNames;
};

class BRISK_EXPORT MemberTypeInfo {
 public:
  // The types carry no count of their own in the stream, so memberCount must come from the
  // ClassInfo read before them; a wrong one misaligns everything after.
  bool read(QDataStream& stream, int memberCount);
  bool write(QDataStream& stream) const;

  QList<BinaryTypeEnumeration> binaryTypes;
  QList<RemotingTypeInfo> additionInfos;
};

class BRISK_EXPORT ClassWithMembers {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ClassInfo classInfo;
  qint32 libraryId = 0;
};

class BRISK_EXPORT ClassWithMembersAndTypes {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ClassInfo classInfo;
  MemberTypeInfo memberTypeInfo;
  qint32 libraryId = 0;
};

class BRISK_EXPORT SystemClassWithMembers {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  // No library id is kept here, unlike in ClassWithMembers: the record type itself marks a system
  // class.
  ClassInfo classInfo;
};

class BRISK_EXPORT SystemClassWithMembersAndTypes {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ClassInfo classInfo;
  MemberTypeInfo memberTypeInfo;
};

}  // namespace Brisk
