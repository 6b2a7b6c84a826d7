#pragma once

#include <QDataStream>
#include <QList>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/primitive_type.h"
#include "brisk/primitive_value.h"

// Remote method records: read only so that a stream holding them can be refused with a
// position; nothing encodes them.
namespace Brisk {

class BRISK_EXPORT ValueWithCode {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  PrimitiveValue value;
};

class BRISK_EXPORT StringValueWithCode {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  PrimitiveTypeEnumeration primitiveType = PrimitiveTypeEnumeration::Null;
  QString value;
};

class BRISK_EXPORT ArrayOfValueWithCode {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  QList<ValueWithCode> values;
};

class BRISK_EXPORT BinaryMethodCall {
 public:
  bool read(QDataStream& stream);
  // Not encoded: writes nothing and fails.
  bool write(QDataStream& stream) const;

  qint32 messageEnum = 0;
  StringValueWithCode methodName;
  StringValueWithCode typeName;
  StringValueWithCode callContext;
  ArrayOfValueWithCode args;
};

class BRISK_EXPORT BinaryMethodReturn {
 public:
  bool read(QDataStream& stream);
  // Not encoded: writes nothing and fails.
  bool write(QDataStream& stream) const;

  qint32 messageEnum = 0;
  ValueWithCode returnValue;
  StringValueWithCode callContext;
  ArrayOfValueWithCode args;
};

}  // namespace Brisk
