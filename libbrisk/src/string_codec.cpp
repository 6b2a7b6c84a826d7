/*
 * Offers the low-level string, character, decimal and time codecs on a QDataStream. Each reader
 * wraps the stream in a StreamInput and calls the Codec template of the same name; the writers are
 * implemented here and build on writeByte, writeRaw and the length prefix.
 */
#include <QByteArray>

#include "brisk/parser.h"
#include "stream_bounds.h"
#include "value_codec.h"

namespace Brisk::Parser {

namespace {

bool writeByte(quint8 byte, QDataStream& stream) {
  stream << byte;
  return streamOk(stream);
}

bool writeRaw(const QByteArray& bytes, QDataStream& stream) {
  if (bytes.isEmpty()) return true;
  return stream.writeRawData(bytes.constData(), static_cast<int>(bytes.size())) == bytes.size() &&
         streamOk(stream);
}

}  // namespace

bool readLengthPrefix(unsigned int& length, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readLengthPrefix(in, length);
}

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. The loop tests at its end so that zero still writes one byte. Lengths above 31 bits
// are refused, as the reader takes no more.
bool writeLengthPrefix(unsigned int length, QDataStream& stream) {
  if ((length & 0x80000000U) != 0) return false;
  do {
    quint8 byte = length & 0x7F;
    length >>= 7;
    if (length != 0) byte |= 0x80;
    if (!writeByte(byte, stream)) return false;
  } while (length != 0);
  return true;
}

bool readString(QString& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readString(in, value);
}

bool writeString(const QString& value, QDataStream& stream) {
  // The prefix counts UTF-8 bytes, not characters, so the text is encoded before its length is
  // known.
  const QByteArray bytes = value.toUtf8();
  return writeLengthPrefix(static_cast<unsigned int>(bytes.size()), stream) &&
         writeRaw(bytes, stream);
}

bool readUtf8Char(QChar& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readUtf8Char(in, value);
}

bool writeUtf8Char(const QChar& value, QDataStream& stream) {
  return writeRaw(QString(value).toUtf8(), stream);
}

bool readDecimal(Decimal& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readDecimal(in, value);
}

bool writeDecimal(const Decimal& value, QDataStream& stream) {
  writeString(value.text(), stream);
  return true;
}

bool readDateTime(DateTime& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readDateTime(in, value);
}

bool writeDateTime(const DateTime& value, QDataStream& stream) {
  // The whole word goes out, kind bits included.
  stream << static_cast<quint64>(value.word());
  return true;
}

bool readTimeSpan(TimeSpan& value, QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readTimeSpan(in, value);
}

bool writeTimeSpan(const TimeSpan& value, QDataStream& stream) {
  stream << static_cast<qint64>(value.ticks());
  return true;
}

}  // namespace Brisk::Parser
