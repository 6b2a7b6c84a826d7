/*
 * Assembles NRBF class, array and null records as byte strings, so that a test can join them with
 * + into an expected or input stream. The member helpers encode one member's type data, typedClass
 * merges those into a class record, and the two wrappers around it fix the record type. Member
 * values are not included; the caller appends them after the class record.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include "nrbf_test_support.h"

namespace nrbf_test {

// Class records for hand-built streams. A member is (name, binary type, additional info
// bytes): the additional info is given already encoded.
struct Member {
  QString name;
  int binaryType;
  QByteArray info;
};

inline Member primitiveMember(const QString& name, int primitiveType) {
  return {name, 0, bytes({primitiveType})};
}
inline Member stringMember(const QString& name) { return {name, 1, {}}; }
inline Member classMember(const QString& name, const QString& type, qint32 libraryId) {
  return {name, 4, str(type) + i32(libraryId)};
}

// The member count is taken from the list, so it cannot disagree with the names that follow.
inline QByteArray classInfo(qint32 id, const QString& name, const QList<QString>& members) {
  QByteArray out = i32(id) + str(name) + i32(static_cast<qint32>(members.size()));
  for (const QString& member : members) out += str(member);
  return out;
}

// Types and infos are gathered apart because the format puts all type bytes before the first
// additional info.
inline QByteArray typedClass(int recordType, qint32 id, const QString& name,
                             const QList<Member>& members) {
  QList<QString> names;
  QByteArray types, infos;
  for (const Member& member : members) {
    names.append(member.name);
    types.append(static_cast<char>(member.binaryType));
    infos += member.info;
  }
  return bytes({recordType}) + classInfo(id, name, names) + types + infos;
}

// ClassWithMembersAndTypes.
inline QByteArray userClass(qint32 id, const QString& name, const QList<Member>& members,
                            qint32 libraryId) {
  return typedClass(5, id, name, members) + i32(libraryId);
}

// SystemClassWithMembersAndTypes.
inline QByteArray systemClass(qint32 id, const QString& name, const QList<Member>& members) {
  return typedClass(4, id, name, members);
}

// metadataId is the object id of an earlier class record whose layout this instance reuses.
inline QByteArray classWithId(qint32 id, qint32 metadataId) {
  return bytes({1}) + i32(id) + i32(metadataId);
}

inline QByteArray arraySingle(int recordType, qint32 id, qint32 length) {
  return bytes({recordType}) + i32(id) + i32(length);
}

// Picks the shortest form: 1 gives 0A, 255 gives 0D FF, and 256 no longer fits one byte and gives
// 0E 00010000. The count must be at least 1.
inline QByteArray nulls(int count) {
  if (count == 1) return bytes({10});
  if (count <= 255) return bytes({13, count});
  return bytes({14}) + i32(count);
}

}  // namespace nrbf_test
