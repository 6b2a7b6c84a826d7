#pragma once

#include <QDataStream>
#include <QJsonValue>
#include <QSharedDataPointer>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/enumerations.h"
#include "brisk/primitive_type.h"

namespace Brisk {

// A class named by its type name and the id of the library that defines it.
class BRISK_EXPORT ClassTypeInfo {
 public:
  ClassTypeInfo() = default;
  ClassTypeInfo(const QString& typeName, int libraryId);

  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  QString typeName;
  qint32 libraryId = 0;
};

class RemotingTypeInfoData;

// The additional type information that a binary type carries: nothing, a primitive type,
// a system class name or a class type. Copies share the payload until one changes.
class BRISK_EXPORT RemotingTypeInfo {
 public:
  enum Kind { Empty = 0, Primitive = 1, SystemClass = 2, Class = 3 };

  RemotingTypeInfo();
  RemotingTypeInfo(PrimitiveTypeEnumeration primitiveType);
  RemotingTypeInfo(const QString& className);
  RemotingTypeInfo(const ClassTypeInfo& classTypeInfo);
  RemotingTypeInfo(const RemotingTypeInfo& other);
  RemotingTypeInfo& operator=(const RemotingTypeInfo& other);
  ~RemotingTypeInfo();

  bool isValid() const;
  Kind type() const;

  PrimitiveTypeEnumeration toPrimitiveTypeEnum() const;
  QString toString() const;
  ClassTypeInfo toClassTypeInfo() const;

  // Reads the form that binaryType selects; unchanged on failure.
  bool read(QDataStream& stream, BinaryTypeEnumeration binaryType);
  bool write(QDataStream& stream) const;

  QJsonValue readableTypeInfo() const;

 private:
  QSharedDataPointer<RemotingTypeInfoData> d;
};

}  // namespace Brisk
