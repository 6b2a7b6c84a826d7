#pragma once

#include <QDataStream>
#include <QList>

#include "brisk/brisk_export.h"
#include "brisk/enumerations.h"
#include "brisk/primitive_type.h"
#include "brisk/remoting_type_info.h"

// The array records; the elements that follow them belong to the reader and writer.
namespace Brisk {

class BRISK_EXPORT ArrayInfo {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 objectId = 0;
  qint32 length = 0;
};

class BRISK_EXPORT ArraySinglePrimitive {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ArrayInfo arrayInfo;
  PrimitiveTypeEnumeration primitiveType = PrimitiveTypeEnumeration::None;
};

class BRISK_EXPORT ArraySingleObject {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ArrayInfo arrayInfo;
};

class BRISK_EXPORT ArraySingleString {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  ArrayInfo arrayInfo;
};

class BRISK_EXPORT BinaryArray {
 public:
  // Negative lengths are refused with the stream status left Ok.
  bool read(QDataStream& stream);
  // Writes rank lengths (and rank lower bounds for the Offset kinds).
  bool write(QDataStream& stream) const;

  // True for the kinds that carry lower bounds.
  bool hasLowerBounds() const;

  qint32 objectId = 0;
  BinaryArrayTypeEnumeration binaryArrayType = BinaryArrayTypeEnumeration::None;
  qint32 rank = 0;
  QList<int> lengths;
  QList<int> lowerBounds;
  BinaryTypeEnumeration binaryType = BinaryTypeEnumeration::None;
  RemotingTypeInfo additionInfo;
};

}  // namespace Brisk
