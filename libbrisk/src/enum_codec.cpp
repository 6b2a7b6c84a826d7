/*
 * Moves the enumeration codes of the binary format between their one-byte form in the stream and
 * their C++ enums, and turns them into names for messages. Reading wraps the stream in a
 * StreamInput and leaves the decoding to Codec; writing goes through writeCode. The str functions
 * look a value up by its position in a table of names, so the order of each table has to follow
 * the numeric values of its enum.
 */
#include <array>

#include "brisk/parser.h"
#include "stream_bounds.h"
#include "value_codec.h"

namespace Brisk::Parser {

namespace {

QString unknownType(int code) { return QStringLiteral("Unknown type %1").arg(code); }

// Casts to quint8 so that exactly one byte goes out whatever the underlying type of the enum; the
// result is the state of the stream afterwards.
template <typename Enum>
bool writeCode(Enum value, QDataStream& stream) {
  stream << static_cast<quint8>(value);
  return streamOk(stream);
}

// The position is the code: 0 gives None, 8 gives Int32, 18 gives String. The entry at 4 keeps the
// later names in place.
constexpr std::array<const char*, 19> kPrimitiveNames = {
    "None",   "Boolean", "Byte",   "Char",  "Unused", "Decimal",  "Double",
    "Int16",  "Int32",   "Int64",  "SByte", "Single", "TimeSpan", "DateTime",
    "UInt16", "UInt32",  "UInt64", "Null",  "String"};

// The null entries at 18 to 20 hold codes without a name, so that MethodCall stays at 21 and
// MethodReturn at 22.
constexpr std::array<const char*, 23> kRecordNames = {"SerializedStreamHeader",
                                                      "ClassWithId",
                                                      "SystemClassWithMembers",
                                                      "ClassWithMembers",
                                                      "SystemClassWithMembersAndTypes",
                                                      "ClassWithMembersAndTypes",
                                                      "BinaryObjectString",
                                                      "BinaryArray",
                                                      "MemberPrimitiveTyped",
                                                      "MemberReference",
                                                      "ObjectNull",
                                                      "MessageEnd",
                                                      "BinaryLibrary",
                                                      "ObjectNullMultiple256",
                                                      "ObjectNullMultiple",
                                                      "ArraySinglePrimitive",
                                                      "ArraySingleObject",
                                                      "ArraySingleString",
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      "MethodCall",
                                                      "MethodReturn"};

constexpr std::array<const char*, 8> kBinaryTypeNames = {
    "Primitive", "String",      "Object",      "SystemClass",
    "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};

constexpr std::array<const char*, 6> kBinaryArrayTypeNames = {
    "Single", "Jagged", "Rectangular", "SingleOffset", "JaggedOffset", "RectangularOffset"};

// Lies outside both tables it is used with, which have 8 and 6 entries; without the separate test
// in the two str functions it would print as Unknown type 127.
constexpr int kUnsetCode = 127;

// Checks the range before indexing and then the entry itself. With kRecordNames, code 12 gives
// BinaryLibrary, while 19 hits a null entry and 23 lies past the end, so these give Unknown type
// 19 and Unknown type 23.
template <std::size_t N>
QString nameOf(const std::array<const char*, N>& names, int code) {
  if (code >= 0 && code < static_cast<int>(N) && names[code] != nullptr) {
    return QString::fromLatin1(names[code]);
  }
  return unknownType(code);
}

}  // namespace

bool readPrimitiveTypeEnum(PrimitiveTypeEnumeration& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readPrimitiveType(in, value);
}

bool writePrimitiveTypeEnum(PrimitiveTypeEnumeration value, QDataStream& stream) {
  return writeCode(value, stream);
}

QString strPrimitiveTypeEnum(PrimitiveTypeEnumeration value) {
  return nameOf(kPrimitiveNames, static_cast<int>(value));
}

bool readRecordTypeEnum(RecordTypeEnumeration& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readRecordType(in, value);
}

bool writeRecordTypeEnum(RecordTypeEnumeration value, QDataStream& stream) {
  return writeCode(value, stream);
}

QString strRecordTypeEnum(RecordTypeEnumeration value) {
  return nameOf(kRecordNames, static_cast<int>(value));
}

bool readBinaryTypeEnum(BinaryTypeEnumeration& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readBinaryType(in, value);
}

bool writeBinaryTypeEnum(BinaryTypeEnumeration value, QDataStream& stream) {
  return writeCode(value, stream);
}

QString strBinaryTypeEnum(BinaryTypeEnumeration value) {
  // Code 0 already stands for Primitive here, so None cannot share it as it does in
  // kPrimitiveNames.
  const int code = static_cast<int>(value);
  return code == kUnsetCode ? QStringLiteral("None") : nameOf(kBinaryTypeNames, code);
}

bool readBinaryArrayTypeEnum(BinaryArrayTypeEnumeration& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readBinaryArrayType(in, value);
}

bool writeBinaryArrayTypeEnum(BinaryArrayTypeEnumeration value, QDataStream& stream) {
  return writeCode(value, stream);
}

QString strBinaryArrayTypeEnumeration(BinaryArrayTypeEnumeration value) {
  const int code = static_cast<int>(value);
  return code == kUnsetCode ? QStringLiteral("None") : nameOf(kBinaryArrayTypeNames, code);
}

}  // namespace Brisk::Parser
