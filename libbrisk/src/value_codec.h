// The reading half of the low-level codecs, one template for every input (see input.h).
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include "brisk/enumerations.h"
#include "brisk/primitive_type.h"
#include "brisk/value_types.h"
#include "input.h"

namespace Brisk::Codec {

// Four bytes of seven bits and three bits of a fifth make up a 31-bit length.
constexpr int kMaxLengthPrefixBytes = 5;

// Collects seven bits per byte, lowest first, until a byte has its top bit clear: 0xAC 0x02 gives
// 44 + (2 << 7) = 300.
template <typename In>
bool readLengthPrefix(In& in, unsigned int& length) {
  length = 0;
  for (int index = 0; index < kMaxLengthPrefixBytes; ++index) {
    quint8 byte = 0;
    if (!in.read(byte)) return false;
    // The fifth byte supplies only bits 28 to 30, so anything from 8 up fails, including a byte
    // that announces a sixth. The largest length is therefore 0x7FFFFFFF.
    if (index == kMaxLengthPrefixBytes - 1) {
      length |= static_cast<unsigned int>(byte & 0x07) << 28;
      return byte < 8;
    }
    length |= static_cast<unsigned int>(byte & 0x7F) << (7 * index);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// Calls use(bytes, count) with the UTF-8 bytes of one length-prefixed string.
template <typename In, typename Use>
bool readStringBytes(In& in, Use use) {
  unsigned int length = 0;
  if (!readLengthPrefix(in, length)) return false;
  // The length comes from the data, so it is compared with what is left before the bytes are asked
  // for. A prefix of 1000 with 10 bytes remaining marks the input corrupt.
  if (in.bytesLeft() < length) {
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  return in.withBytes(length, use);
}

// An empty string read from the stream is empty, not null: null marks a missing element.
inline QString decodeString(const char* bytes, qint64 count) {
  QString text = QString::fromUtf8(bytes, count);
  return text.isNull() ? QStringLiteral("") : text;
}

template <typename In>
bool readString(In& in, QString& value) {
  return readStringBytes(in, [&value](const char* bytes, qint64 count) {
    value = decodeString(bytes, count);
    return true;
  });
}

// The lead byte tells how many bytes follow: 0xE2 matches the 0xE0 pattern, so two more are read.
// A byte that matches no pattern is decoded alone, with nothing further consumed.
template <typename In>
bool readUtf8Char(In& in, QChar& value) {
  char sequence[4] = {};
  quint8 lead = 0;
  if (!in.read(lead)) return false;
  sequence[0] = static_cast<char>(lead);
  int following = 0;
  if ((lead & 0xF8) == 0xF0) {
    following = 3;
  } else if ((lead & 0xF0) == 0xE0) {
    following = 2;
  } else if ((lead & 0xE0) == 0xC0) {
    following = 1;
  }
  if (!in.readRaw(sequence + 1, following)) return false;
  const QString decoded = QString::fromUtf8(sequence, 1 + following);
  // at(0) needs at least one character, so an empty result becomes the replacement character.
  value = decoded.isEmpty() ? QChar(QChar::ReplacementCharacter) : decoded.at(0);
  return true;
}

// The decimal travels as length-prefixed text and is handed on without being parsed here.
template <typename In>
bool readDecimal(In& in, Decimal& value) {
  QString text;
  if (!readString(in, text)) return false;
  value = Decimal(std::move(text));
  return true;
}

// The word is taken whole; DateTime splits it into ticks and kind when asked.
template <typename In>
bool readDateTime(In& in, DateTime& value) {
  quint64 word = 0;
  if (!in.read(word)) return false;
  value = DateTime(word);
  return true;
}

template <typename In>
bool readTimeSpan(In& in, TimeSpan& value) {
  qint64 ticks = 0;
  if (!in.read(ticks)) return false;
  value = TimeSpan(ticks);
  return true;
}

// Reads one code byte and takes it only when accepted; a refused byte marks the data
// corrupt.
template <typename In, typename Enum, typename Accept>
bool readCode(In& in, Enum& value, Accept accept) {
  quint8 byte = 0;
  if (!in.read(byte)) return false;
  if (!accept(byte)) {
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  // The cast comes after the check, so a refused byte leaves value as it was.
  value = static_cast<Enum>(byte);
  return true;
}

// Code 0 is refused here, although the other three code readers accept it.
template <typename In>
bool readPrimitiveType(In& in, PrimitiveTypeEnumeration& value) {
  return readCode(in, value, [](quint8 code) { return code >= 1 && code <= 18; });
}

template <typename In>
bool readRecordType(In& in, RecordTypeEnumeration& value) {
  // The accepted codes have a gap: 18, 19 and 20 count as corrupt.
  return readCode(in, value, [](quint8 code) { return code <= 17 || code == 21 || code == 22; });
}

template <typename In>
bool readBinaryType(In& in, BinaryTypeEnumeration& value) {
  return readCode(in, value, [](quint8 code) { return code <= 7; });
}

template <typename In>
bool readBinaryArrayType(In& in, BinaryArrayTypeEnumeration& value) {
  return readCode(in, value, [](quint8 code) { return code <= 5; });
}

}  // namespace Brisk::Codec
