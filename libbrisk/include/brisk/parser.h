/*
 * Declares paired read and write functions for the wire forms of lengths, text, numbers kept as
 * special types, and one-byte codes, plus functions that turn such a code into text. Reads deliver
 * through a reference and report success as a bool, which writes do too. Position and byte order
 * belong to the stream passed in, so calls must follow the order of the fields on the wire.
 */
#pragma once

#include <QChar>
#include <QDataStream>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/enumerations.h"
#include "brisk/primitive_type.h"
#include "brisk/value_types.h"

// The low-level codecs of the format. Every stream is little-endian, set by its owner.
namespace Brisk::Parser {

// The 7-bit length prefix: at most five bytes, at most 2^31 - 1.
BRISK_EXPORT bool readLengthPrefix(unsigned int& length, QDataStream& stream);
// Seven bits go into each byte, low group first, with the top bit set while more follow: 300 is 2
// * 128 + 44 and becomes 0xAC 0x02.
BRISK_EXPORT bool writeLengthPrefix(unsigned int length, QDataStream& stream);

// A length-prefixed UTF-8 string.
BRISK_EXPORT bool readString(QString& value, QDataStream& stream);
BRISK_EXPORT bool writeString(const QString& value, QDataStream& stream);

// One UTF-16 unit as one UTF-8 sequence.
BRISK_EXPORT bool readUtf8Char(QChar& value, QDataStream& stream);
// A character above U+FFFF takes two UTF-16 units and so does not fit in one QChar.
BRISK_EXPORT bool writeUtf8Char(const QChar& value, QDataStream& stream);

BRISK_EXPORT bool readDecimal(Decimal& value, QDataStream& stream);
BRISK_EXPORT bool writeDecimal(const Decimal& value, QDataStream& stream);
BRISK_EXPORT bool readDateTime(DateTime& value, QDataStream& stream);
BRISK_EXPORT bool writeDateTime(const DateTime& value, QDataStream& stream);
// One second is 10000000 ticks.
BRISK_EXPORT bool readTimeSpan(TimeSpan& value, QDataStream& stream);
BRISK_EXPORT bool writeTimeSpan(const TimeSpan& value, QDataStream& stream);

// The enumeration is one byte wide and can hold codes without an enumerator, so a switch on the
// value needs a default path.
BRISK_EXPORT bool readPrimitiveTypeEnum(PrimitiveTypeEnumeration& value, QDataStream& stream);
BRISK_EXPORT bool writePrimitiveTypeEnum(PrimitiveTypeEnumeration value, QDataStream& stream);
BRISK_EXPORT QString strPrimitiveTypeEnum(PrimitiveTypeEnumeration value);

BRISK_EXPORT bool readRecordTypeEnum(RecordTypeEnumeration& value, QDataStream& stream);
BRISK_EXPORT bool writeRecordTypeEnum(RecordTypeEnumeration value, QDataStream& stream);
BRISK_EXPORT QString strRecordTypeEnum(RecordTypeEnumeration value);

BRISK_EXPORT bool readBinaryTypeEnum(BinaryTypeEnumeration& value, QDataStream& stream);
BRISK_EXPORT bool writeBinaryTypeEnum(BinaryTypeEnumeration value, QDataStream& stream);
BRISK_EXPORT QString strBinaryTypeEnum(BinaryTypeEnumeration value);

BRISK_EXPORT bool readBinaryArrayTypeEnum(BinaryArrayTypeEnumeration& value, QDataStream& stream);
BRISK_EXPORT bool writeBinaryArrayTypeEnum(BinaryArrayTypeEnumeration value, QDataStream& stream);
BRISK_EXPORT QString strBinaryArrayTypeEnumeration(BinaryArrayTypeEnumeration value);

}  // namespace Brisk::Parser
