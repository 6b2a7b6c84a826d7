#pragma once

#include <QChar>
#include <QDataStream>
#include <QSharedDataPointer>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/primitive_type.h"
#include "brisk/value_types.h"

namespace Brisk {

class PrimitiveValueData;

// One value of one primitive type. Copies share the payload until one of them changes.
class BRISK_EXPORT PrimitiveValue {
 public:
  PrimitiveValue();
  // A zero value of the type; the code is stored as given.
  explicit PrimitiveValue(PrimitiveTypeEnumeration type);
  PrimitiveValue(bool value);
  PrimitiveValue(unsigned char value);
  PrimitiveValue(const QChar& value);
  PrimitiveValue(const Decimal& value);
  PrimitiveValue(double value);
  PrimitiveValue(short value);
  PrimitiveValue(int value);
  PrimitiveValue(long long value);
  PrimitiveValue(signed char value);
  PrimitiveValue(float value);
  PrimitiveValue(const TimeSpan& value);
  PrimitiveValue(const DateTime& value);
  PrimitiveValue(unsigned short value);
  PrimitiveValue(unsigned int value);
  PrimitiveValue(unsigned long long value);
  PrimitiveValue(const QString& value);
  // A string literal would otherwise silently become a Boolean.
  PrimitiveValue(const char*) = delete;
  PrimitiveValue(const PrimitiveValue& other);
  PrimitiveValue& operator=(const PrimitiveValue& other);
  ~PrimitiveValue();

  bool isValid() const;
  PrimitiveTypeEnumeration type() const;

  // Each answers the stored value only when the value has exactly that type.
  bool toBool() const;
  unsigned char toByte() const;
  QChar toChar() const;
  Decimal toDecimal() const;
  double toDouble() const;
  short toInt16() const;
  int toInt32() const;
  long long toInt64() const;
  signed char toSByte() const;
  float toSingle() const;
  TimeSpan toTimeSpan() const;
  DateTime toDateTime() const;
  unsigned short toUInt16() const;
  unsigned int toUInt32() const;
  unsigned long long toUInt64() const;
  QString toString() const;

  // The stored value in its native form: the heap object for Char, Decimal, TimeSpan,
  // DateTime and String, the inline payload otherwise.
  void* data();
  const void* constData() const;

  QString asString() const;

  // A type byte, then the value.
  bool read(QDataStream& stream);
  // One value of the given type; the value is unchanged on failure.
  bool read(QDataStream& stream, PrimitiveTypeEnumeration type);
  // The value without its type byte.
  bool write(QDataStream& stream) const;
  bool writeWithType(QDataStream& stream) const;

 private:
  QSharedDataPointer<PrimitiveValueData> d;
};

}  // namespace Brisk
