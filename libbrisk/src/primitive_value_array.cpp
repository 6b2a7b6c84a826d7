/*
 * Holds an array of primitives of one run-time type in a single typed buffer, and converts it to
 * and from lists, raw bytes, text and a QDataStream. The list constructors fill a new payload
 * through fromList(), and the list getters copy out of it through toList(), which checks the type
 * code first. Copies of an array share the payload until data() detaches it. The buffer is an
 * untyped pointer, so each cast relies on the type code naming the element type it was allocated
 * with.
 */
#include "brisk/primitive_value_array.h"

#include <algorithm>
#include <memory>

#include "primitive_codec.h"
#include "primitive_value_array_data.h"

namespace Brisk {

namespace {

using P = PrimitiveTypeEnumeration;

// Builds a payload for the list and hands its ownership to the caller. Native must be the type
// that the payload's constructor allocates for the type code, as the cast from void* checks
// nothing. A QList<bool> of true, false becomes the bytes 1, 0. An empty list keeps its type with
// a count of 0, so the array is still valid.
template <typename Native, typename Element>
PrimitiveValueArrayData* fromList(P type, const QList<Element>& values) {
  auto* data = new PrimitiveValueArrayData(type, static_cast<int>(values.size()));
  Native* buffer = static_cast<Native*>(data->buffer);
  for (qsizetype index = 0; index < values.size(); ++index) {
    buffer[index] = static_cast<Native>(values[index]);
  }
  return data;
}

template <typename Element, typename Native>
QList<Element> toList(const PrimitiveValueArrayData& data, P type) {
  QList<Element> result;
  // No conversion is tried: an Int32 array read as Int64 gives an empty list, the same result as
  // an empty Int64 array. Callers that must tell these apart look at type().
  if (data.type != type) return result;
  const Native* buffer = static_cast<const Native*>(data.buffer);
  result.reserve(data.count);
  for (int index = 0; index < data.count; ++index) {
    result.append(static_cast<Element>(buffer[index]));
  }
  return result;
}

}  // namespace

PrimitiveValueArray::PrimitiveValueArray() : d(new PrimitiveValueArrayData) {}
PrimitiveValueArray::PrimitiveValueArray(PrimitiveTypeEnumeration type, int count)
    : d(new PrimitiveValueArrayData(type, count)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<bool>& values)
    : d(fromList<quint8>(P::Boolean, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<unsigned char>& values)
    : d(fromList<quint8>(P::Byte, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<QChar>& values)
    : d(fromList<QChar>(P::Char, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<Decimal>& values)
    : d(fromList<Decimal>(P::Decimal, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<double>& values)
    : d(fromList<double>(P::Double, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<short>& values)
    : d(fromList<qint16>(P::Int16, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<int>& values)
    : d(fromList<qint32>(P::Int32, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<long long>& values)
    : d(fromList<qint64>(P::Int64, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<signed char>& values)
    : d(fromList<qint8>(P::SByte, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<float>& values)
    : d(fromList<float>(P::Single, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<TimeSpan>& values)
    : d(fromList<TimeSpan>(P::TimeSpan, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<DateTime>& values)
    : d(fromList<DateTime>(P::DateTime, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<unsigned short>& values)
    : d(fromList<quint16>(P::UInt16, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<unsigned int>& values)
    : d(fromList<quint32>(P::UInt32, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<unsigned long long>& values)
    : d(fromList<quint64>(P::UInt64, values)) {}
PrimitiveValueArray::PrimitiveValueArray(const QList<QString>& values)
    : d(fromList<QString>(P::String, values)) {}

// SByte is kept as asked and every other type becomes Byte, so passing Int32 still gives an array
// with one element per byte.
PrimitiveValueArray::PrimitiveValueArray(const QByteArray& bytes, PrimitiveTypeEnumeration type)
    : d(new PrimitiveValueArrayData(type == P::SByte ? P::SByte : P::Byte,
                                    static_cast<int>(bytes.size()))) {
  // Bits are copied unchanged, so under SByte the byte 0xFF reads back as -1.
  if (!bytes.isEmpty()) std::copy_n(bytes.constData(), bytes.size(), static_cast<char*>(d->buffer));
}

PrimitiveValueArray::PrimitiveValueArray(const PrimitiveValueArray& other) = default;
PrimitiveValueArray& PrimitiveValueArray::operator=(const PrimitiveValueArray& other) = default;
PrimitiveValueArray::~PrimitiveValueArray() = default;

bool PrimitiveValueArray::isValid() const { return d->type != P::None; }
PrimitiveTypeEnumeration PrimitiveValueArray::type() const { return d->type; }
int PrimitiveValueArray::size() const { return d->count; }

QList<bool> PrimitiveValueArray::toBoolList() const {
  QList<bool> result;
  // Goes through the stored bytes so that every nonzero one is true: 0, 1, 2 gives false, true,
  // true.
  for (quint8 byte : toList<quint8, quint8>(*d, P::Boolean)) result.append(byte != 0);
  return result;
}
QList<unsigned char> PrimitiveValueArray::toByteList() const {
  return toList<unsigned char, quint8>(*d, P::Byte);
}
QList<QChar> PrimitiveValueArray::toCharList() const { return toList<QChar, QChar>(*d, P::Char); }
QList<Decimal> PrimitiveValueArray::toDecimalList() const {
  return toList<Decimal, Decimal>(*d, P::Decimal);
}
QList<double> PrimitiveValueArray::toDoubleList() const {
  return toList<double, double>(*d, P::Double);
}
QList<short> PrimitiveValueArray::toInt16List() const {
  return toList<short, qint16>(*d, P::Int16);
}
QList<int> PrimitiveValueArray::toInt32List() const { return toList<int, qint32>(*d, P::Int32); }
QList<long long> PrimitiveValueArray::toInt64List() const {
  return toList<long long, qint64>(*d, P::Int64);
}
QList<signed char> PrimitiveValueArray::toSByteList() const {
  return toList<signed char, qint8>(*d, P::SByte);
}
QList<float> PrimitiveValueArray::toSingleList() const {
  return toList<float, float>(*d, P::Single);
}
QList<TimeSpan> PrimitiveValueArray::toTimeSpanList() const {
  return toList<TimeSpan, TimeSpan>(*d, P::TimeSpan);
}
QList<DateTime> PrimitiveValueArray::toDateTimeList() const {
  return toList<DateTime, DateTime>(*d, P::DateTime);
}
QList<unsigned short> PrimitiveValueArray::toUInt16List() const {
  return toList<unsigned short, quint16>(*d, P::UInt16);
}
QList<unsigned int> PrimitiveValueArray::toUInt32List() const {
  return toList<unsigned int, quint32>(*d, P::UInt32);
}
QList<unsigned long long> PrimitiveValueArray::toUInt64List() const {
  return toList<unsigned long long, quint64>(*d, P::UInt64);
}
QList<QString> PrimitiveValueArray::toStringList() const {
  return toList<QString, QString>(*d, P::String);
}

QByteArray PrimitiveValueArray::toByteArray() const {
  // Just the two one-byte types qualify, because there the element count is also the byte count.
  if ((d->type != P::Byte && d->type != P::SByte) || d->count == 0) return {};
  return QByteArray(static_cast<const char*>(d->buffer), d->count);
}

QStringList PrimitiveValueArray::asStringList() const {
  QStringList result;
  // The 0 is a dummy result, as the work is done on the captured list. Types without values skip
  // the lambda and leave the list empty.
  PrimitiveCodec::visit(d->type, 0, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    const T* buffer = static_cast<const T*>(d->buffer);
    result.reserve(d->count);
    for (int index = 0; index < d->count; ++index) {
      result.append(PrimitiveCodec::format(d->type, buffer[index]));
    }
    return 0;
  });
  return result;
}

void* PrimitiveValueArray::data() {
  // Must come before the buffer is read: detaching a shared payload clones it into a new buffer,
  // and the old pointer would still lead to the one the copies use. The result is null for types
  // without values.
  d.detach();
  return d->buffer;
}

const void* PrimitiveValueArray::constData() const { return d->buffer; }

bool PrimitiveValueArray::read(QDataStream& stream, int count) {
  PrimitiveTypeEnumeration type = P::None;
  // Just the type code comes from the stream. The count is the caller's to supply, since neither
  // write() nor writeWithType() puts it there.
  return Parser::readPrimitiveTypeEnum(type, stream) && read(stream, count, type);
}

bool PrimitiveValueArray::read(QDataStream& stream, int count, PrimitiveTypeEnumeration type) {
  StreamInput in(stream);
  // Checked before the allocation below, so a refused count or type costs no buffer.
  if (!PrimitiveCodec::admitsArray(in, count, type)) return false;
  // Elements are read into a separate payload, so a read that fails halfway leaves this array as
  // it was and the unique_ptr frees the partial buffer.
  auto fresh = std::make_unique<PrimitiveValueArrayData>(type, count);
  const bool complete = PrimitiveCodec::visit(type, false, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    return PrimitiveCodec::readElements(in, static_cast<T*>(fresh->buffer), count) && in.ok();
  });
  if (!complete) return false;
  // Ownership passes to d here. Other arrays that shared the old payload keep it.
  d.reset(fresh.release());
  return true;
}

bool PrimitiveValueArray::write(QDataStream& stream) const {
  // Writes the elements alone, with no type or count. A type without values writes nothing and
  // succeeds.
  return PrimitiveCodec::visit(d->type, true, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    const T* buffer = static_cast<const T*>(d->buffer);
    for (int index = 0; index < d->count; ++index) {
      // Stops at the first failure; elements before it have already been passed to the stream.
      if (!PrimitiveCodec::writeElement(buffer[index], stream)) return false;
    }
    return true;
  });
}

bool PrimitiveValueArray::writeWithType(QDataStream& stream) const {
  return Parser::writePrimitiveTypeEnum(d->type, stream) && write(stream);
}

}  // namespace Brisk
