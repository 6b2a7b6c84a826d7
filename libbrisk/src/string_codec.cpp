#include <QByteArray>

#include "brisk/parser.h"
#include "stream_bounds.h"

namespace Brisk::Parser {

namespace {

constexpr int kMaxPrefixBytes = 5;

bool writeByte(quint8 byte, QDataStream& stream) {
  stream << byte;
  return streamOk(stream);
}

bool readRaw(QByteArray& bytes, qint64 count, QDataStream& stream) {
  QByteArray buffer(count, Qt::Uninitialized);
  if (count > 0 && stream.readRawData(buffer.data(), static_cast<int>(count)) != count) {
    stream.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  bytes = std::move(buffer);
  return true;
}

bool writeRaw(const QByteArray& bytes, QDataStream& stream) {
  if (bytes.isEmpty()) return true;
  return stream.writeRawData(bytes.constData(), static_cast<int>(bytes.size())) == bytes.size() &&
         streamOk(stream);
}

}  // namespace

bool readLengthPrefix(unsigned int& length, QDataStream& stream) {
  length = 0;
  for (int index = 0; index < kMaxPrefixBytes; ++index) {
    quint8 byte = 0;
    stream >> byte;
    if (!streamOk(stream)) return false;
    if (index == kMaxPrefixBytes - 1) {
      length |= static_cast<unsigned int>(byte & 0x07) << 28;
      return byte < 8;
    }
    length |= static_cast<unsigned int>(byte & 0x7F) << (7 * index);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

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
  unsigned int length = 0;
  if (!readLengthPrefix(length, stream)) return false;
  if (bytesLeft(stream) < length) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
  }
  QByteArray bytes;
  if (!readRaw(bytes, length, stream)) return false;
  // An empty string read from the stream is empty, not null: null marks a missing element.
  QString text = QString::fromUtf8(bytes);
  value = text.isNull() ? QStringLiteral("") : std::move(text);
  return true;
}

bool writeString(const QString& value, QDataStream& stream) {
  const QByteArray bytes = value.toUtf8();
  return writeLengthPrefix(static_cast<unsigned int>(bytes.size()), stream) &&
         writeRaw(bytes, stream);
}

bool readUtf8Char(QChar& value, QDataStream& stream) {
  quint8 lead = 0;
  stream >> lead;
  if (!streamOk(stream)) return false;
  int following = 0;
  if ((lead & 0xF8) == 0xF0) {
    following = 3;
  } else if ((lead & 0xF0) == 0xE0) {
    following = 2;
  } else if ((lead & 0xE0) == 0xC0) {
    following = 1;
  }
  QByteArray tail;
  if (!readRaw(tail, following, stream)) return false;
  const QString decoded = QString::fromUtf8(QByteArray(1, static_cast<char>(lead)) + tail);
  value = decoded.isEmpty() ? QChar(QChar::ReplacementCharacter) : decoded.at(0);
  return true;
}

bool writeUtf8Char(const QChar& value, QDataStream& stream) {
  return writeRaw(QString(value).toUtf8(), stream);
}

bool readDecimal(Decimal& value, QDataStream& stream) {
  QString text;
  if (!readString(text, stream)) return false;
  value = Decimal(std::move(text));
  return true;
}

bool writeDecimal(const Decimal& value, QDataStream& stream) {
  writeString(value.text(), stream);
  return true;
}

bool readDateTime(DateTime& value, QDataStream& stream) {
  quint64 word = 0;
  stream >> word;
  if (!streamOk(stream)) return false;
  value = DateTime(word);
  return true;
}

bool writeDateTime(const DateTime& value, QDataStream& stream) {
  stream << static_cast<quint64>(value.word());
  return true;
}

bool readTimeSpan(TimeSpan& value, QDataStream& stream) {
  qint64 ticks = 0;
  stream >> ticks;
  if (!streamOk(stream)) return false;
  value = TimeSpan(ticks);
  return true;
}

bool writeTimeSpan(const TimeSpan& value, QDataStream& stream) {
  stream << static_cast<qint64>(value.ticks());
  return true;
}

}  // namespace Brisk::Parser
