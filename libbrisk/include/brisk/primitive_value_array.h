#pragma once

#include <QByteArray>
#include <QChar>
#include <QDataStream>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include "brisk/brisk_export.h"
#include "brisk/primitive_type.h"
#include "brisk/value_types.h"

namespace Brisk {

class PrimitiveValueArrayData;

// A typed run of primitive values in one buffer of the type's native width. Copies share
// the buffer until one of them changes.
class BRISK_EXPORT PrimitiveValueArray {
 public:
  PrimitiveValueArray();
  PrimitiveValueArray(PrimitiveTypeEnumeration type, int count);
  PrimitiveValueArray(const QList<bool>& values);
  PrimitiveValueArray(const QList<unsigned char>& values);
  PrimitiveValueArray(const QList<QChar>& values);
  PrimitiveValueArray(const QList<Decimal>& values);
  PrimitiveValueArray(const QList<double>& values);
  PrimitiveValueArray(const QList<short>& values);
  PrimitiveValueArray(const QList<int>& values);
  PrimitiveValueArray(const QList<long long>& values);
  PrimitiveValueArray(const QList<signed char>& values);
  PrimitiveValueArray(const QList<float>& values);
  PrimitiveValueArray(const QList<TimeSpan>& values);
  PrimitiveValueArray(const QList<DateTime>& values);
  PrimitiveValueArray(const QList<unsigned short>& values);
  PrimitiveValueArray(const QList<unsigned int>& values);
  PrimitiveValueArray(const QList<unsigned long long>& values);
  PrimitiveValueArray(const QList<QString>& values);
  // An SByte array when type is SByte, a Byte array for every other code.
  PrimitiveValueArray(const QByteArray& bytes, PrimitiveTypeEnumeration type);
  PrimitiveValueArray(const PrimitiveValueArray& other);
  PrimitiveValueArray& operator=(const PrimitiveValueArray& other);
  ~PrimitiveValueArray();

  bool isValid() const;
  PrimitiveTypeEnumeration type() const;
  int size() const;

  // Each answers the elements only when the array has exactly that type.
  QList<bool> toBoolList() const;
  QList<unsigned char> toByteList() const;
  QList<QChar> toCharList() const;
  QList<Decimal> toDecimalList() const;
  QList<double> toDoubleList() const;
  QList<short> toInt16List() const;
  QList<int> toInt32List() const;
  QList<long long> toInt64List() const;
  QList<signed char> toSByteList() const;
  QList<float> toSingleList() const;
  QList<TimeSpan> toTimeSpanList() const;
  QList<DateTime> toDateTimeList() const;
  QList<unsigned short> toUInt16List() const;
  QList<unsigned int> toUInt32List() const;
  QList<unsigned long long> toUInt64List() const;
  QList<QString> toStringList() const;
  // The bytes of a Byte or SByte array; empty for every other type.
  QByteArray toByteArray() const;

  QStringList asStringList() const;

  void* data();
  const void* constData() const;

  // A type byte, then count elements of that type.
  bool read(QDataStream& stream, int count);
  // count elements back to back; the array is unchanged on failure. A count that the
  // remaining data cannot hold fails before anything is allocated.
  bool read(QDataStream& stream, int count, PrimitiveTypeEnumeration type);
  // All elements back to back, without count or type byte.
  bool write(QDataStream& stream) const;
  bool writeWithType(QDataStream& stream) const;

 private:
  QSharedDataPointer<PrimitiveValueArrayData> d;
};

}  // namespace Brisk
