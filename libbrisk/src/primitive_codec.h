#pragma once

#include <QChar>
#include <QDataStream>
#include <QString>
#include <QSysInfo>
#include <QtEndian>
#include <cstring>
#include <type_traits>

#include "brisk/parser.h"
#include "brisk/primitive_type.h"
#include "brisk/value_types.h"
#include "input.h"
#include "stream_bounds.h"
#include "value_codec.h"

// The native form of each primitive type and its wire codec, shared by single values and
// value arrays so that both encode every type the same way.
namespace Brisk::PrimitiveCodec {

template <typename T>
struct Tag {
  using Type = T;
};

// Calls visitor(Tag<Native>{}) with the native type of the primitive type; types without
// values (None, Unused, Null, unknown codes) answer fallback.
template <typename Result, typename Visitor>
Result visit(PrimitiveTypeEnumeration type, Result fallback, Visitor&& visitor) {
  using P = PrimitiveTypeEnumeration;
  switch (type) {
    case P::Boolean:
    case P::Byte:
      return visitor(Tag<quint8>{});
    case P::Char:
      return visitor(Tag<QChar>{});
    case P::Decimal:
      return visitor(Tag<Decimal>{});
    case P::Double:
      return visitor(Tag<double>{});
    case P::Int16:
      return visitor(Tag<qint16>{});
    case P::Int32:
      return visitor(Tag<qint32>{});
    case P::Int64:
      return visitor(Tag<qint64>{});
    case P::SByte:
      return visitor(Tag<qint8>{});
    case P::Single:
      return visitor(Tag<float>{});
    case P::TimeSpan:
      return visitor(Tag<TimeSpan>{});
    case P::DateTime:
      return visitor(Tag<DateTime>{});
    case P::UInt16:
      return visitor(Tag<quint16>{});
    case P::UInt32:
      return visitor(Tag<quint32>{});
    case P::UInt64:
      return visitor(Tag<quint64>{});
    case P::String:
      return visitor(Tag<QString>{});
    default:
      return fallback;
  }
}

inline bool hasValues(PrimitiveTypeEnumeration type) {
  return visit(type, false, [](auto) { return true; });
}

// Types kept on the heap in a single value; the rest live in the 8-byte payload.
template <typename T>
constexpr bool kOnHeap =
    std::is_same_v<T, QChar> || std::is_same_v<T, Decimal> || std::is_same_v<T, TimeSpan> ||
    std::is_same_v<T, DateTime> || std::is_same_v<T, QString>;

// The fewest bytes one element takes on the wire.
template <typename T>
constexpr qint64 kMinimumWireSize = (std::is_same_v<T, QChar> || std::is_same_v<T, Decimal> ||
                                     std::is_same_v<T, QString>)
                                        ? 1
                                        : static_cast<qint64>(sizeof(T));

inline qint64 minimumWireSize(PrimitiveTypeEnumeration type) {
  return visit(type, qint64{0},
               [](auto tag) { return kMinimumWireSize<typename decltype(tag)::Type>; });
}

// The eight-byte form of a value of every type but the two texts (Decimal and String), and
// back.
template <typename T>
quint64 toBits(const T& value) {
  if constexpr (std::is_same_v<T, QChar>) {
    return value.unicode();
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return static_cast<quint64>(value.ticks());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return value.word();
  } else {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(quint64));
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
  }
}

template <typename T>
T fromBits(quint64 bits) {
  if constexpr (std::is_same_v<T, QChar>) {
    return QChar(static_cast<char16_t>(bits));
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return TimeSpan(static_cast<long long>(bits));
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return DateTime(bits);
  } else {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(quint64));
    T value{};
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
}

template <typename T, typename In>
bool readElement(In& in, T& value) {
  if constexpr (std::is_same_v<T, QChar>) {
    return Codec::readUtf8Char(in, value);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return Codec::readDecimal(in, value);
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return Codec::readTimeSpan(in, value);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return Codec::readDateTime(in, value);
  } else if constexpr (std::is_same_v<T, QString>) {
    return Codec::readString(in, value);
  } else if constexpr (std::is_same_v<T, float>) {
    // Four raw little-endian bytes whatever the stream's byte order and precision.
    char bytes[4];
    if (!in.readRaw(bytes, 4)) return false;
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    std::memcpy(&value, &bits, sizeof value);
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    // Eight bytes in the stream's byte order whatever its floating-point precision.
    quint64 bits = 0;
    if (!in.read(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
  } else {
    T read{};
    if (!in.read(read)) return false;
    value = read;
    return true;
  }
}

// Plain numbers whose wire form is their little-endian memory image.
template <typename T>
constexpr bool kFixedWidth = std::is_arithmetic_v<T>;

// count elements back to back into buffer. From bytes in memory, numbers are taken in one
// block; every other input and type goes element by element.
template <typename T, typename In>
bool readElements(In& in, T* buffer, int count) {
  if constexpr (std::is_same_v<In, SpanInput> && kFixedWidth<T>) {
    const qint64 size = static_cast<qint64>(count) * static_cast<qint64>(sizeof(T));
    const char* bytes = in.take(size);
    if (bytes == nullptr) return false;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
      if (size > 0) std::memcpy(buffer, bytes, static_cast<size_t>(size));
    } else {
      for (int index = 0; index < count; ++index) {
        SpanInput element(bytes + index * sizeof(T), sizeof(T));
        readElement(element, buffer[index]);
      }
    }
    return true;
  } else {
    for (int index = 0; index < count; ++index) {
      if (!readElement(in, buffer[index])) return false;
    }
    return true;
  }
}

// Whether count elements of type may be read: a count the remaining bytes cannot hold would
// run out of data anyway, and refusing it up front keeps a corrupt count from allocating a
// huge buffer (ReadPastEnd, nothing consumed).
template <typename In>
bool admitsArray(In& in, int count, PrimitiveTypeEnumeration type) {
  if (count < 0 || !hasValues(type)) return false;
  if (static_cast<qint64>(count) * minimumWireSize(type) > in.bytesLeft()) {
    in.setStatus(QDataStream::ReadPastEnd);
    return false;
  }
  return true;
}

template <typename T>
bool writeElement(const T& value, QDataStream& stream) {
  if constexpr (std::is_same_v<T, QChar>) {
    return Parser::writeUtf8Char(value, stream);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return Parser::writeDecimal(value, stream);
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return Parser::writeTimeSpan(value, stream);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return Parser::writeDateTime(value, stream);
  } else if constexpr (std::is_same_v<T, QString>) {
    return Parser::writeString(value, stream);
  } else if constexpr (std::is_same_v<T, float>) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[4];
    qToLittleEndian(bits, bytes);
    return stream.writeRawData(bytes, 4) == 4;
  } else if constexpr (std::is_same_v<T, double>) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    stream << bits;
    return streamOk(stream);
  } else {
    stream << value;
    return streamOk(stream);
  }
}

template <typename T>
QString format(PrimitiveTypeEnumeration type, const T& value) {
  if constexpr (std::is_same_v<T, QChar>) {
    return QString(value);
  } else if constexpr (std::is_same_v<T, Decimal>) {
    return value.text();
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return QString::number(value.ticks());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return QString::number(value.word());
  } else if constexpr (std::is_same_v<T, QString>) {
    return value;
  } else if constexpr (std::is_floating_point_v<T>) {
    return QString::number(static_cast<double>(value), 'g', 6);
  } else {
    if (type == PrimitiveTypeEnumeration::Boolean) {
      return value != 0 ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QString::number(value);
  }
}

}  // namespace Brisk::PrimitiveCodec
