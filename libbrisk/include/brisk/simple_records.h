#pragma once

#include <QDataStream>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/primitive_value.h"

// Record bodies with a fixed layout. Each read/write handles the body only; the record
// type byte in front of it belongs to the reader and writer.
namespace Brisk {

class BRISK_EXPORT SerializationHeader {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 rootId = 0;
  qint32 headerId = 0;
  qint32 majorVersion = 0;
  qint32 minorVersion = 0;
};

class BRISK_EXPORT ClassWithId {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 objectId = 0;
  qint32 metadataId = 0;
};

class BRISK_EXPORT BinaryLibrary {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 libraryId = 0;
  QString libraryName;
};

class BRISK_EXPORT BinaryObjectString {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 objectId = 0;
  QString value;
};

class BRISK_EXPORT MemberPrimitiveTyped {
 public:
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  PrimitiveValue value;
};

class BRISK_EXPORT MemberReference {
 public:
  // Only ids above 0 name an object.
  bool read(QDataStream& stream);
  bool write(QDataStream& stream) const;

  qint32 idRef = 0;
};

// Both null-run records: oneByte selects the form with a one-byte count.
class BRISK_EXPORT ObjectNullMultiple {
 public:
  bool read(QDataStream& stream, bool oneByte);
  bool write(QDataStream& stream, bool oneByte) const;

  qint32 nullCount = 0;
};

}  // namespace Brisk
