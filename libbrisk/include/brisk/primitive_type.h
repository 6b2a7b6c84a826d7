#pragma once

#include <QtGlobal>

namespace Brisk {

// The one-byte primitive type codes of the format. Codes above String can be held (they
// come from the wire) but name no type.
enum class PrimitiveTypeEnumeration : quint8 {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Unused = 4,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

}  // namespace Brisk
