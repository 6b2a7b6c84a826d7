/*
 * Holds one primitive value whose type is chosen at run time, and turns it into native C++ types,
 * text and QDataStream bytes and back. Constructors and the typed read go through store(), which
 * puts a small value into the payload's bits and a larger kind into an owned heap object; the
 * getters undo this through valueIf() and native(). The type code decides how the payload is
 * taken, so the two must change together. PrimitiveCodec::visit maps the code to its native type
 * and returns its second argument for codes that have no value.
 */
#include "brisk/primitive_value.h"

#include <cstring>

#include "primitive_codec.h"
#include "primitive_value_data.h"
#include "record_codec.h"

namespace Brisk {

namespace {

using P = PrimitiveTypeEnumeration;

// Replaces whatever data holds with a copy of value. T must be the native type that the codec ties
// to the type code, because a later clean() picks the type to delete from the code alone.
template <typename T>
void store(PrimitiveValueData& data, P type, const T& value) {
  // Runs while the old type code is still set, since clean() needs it to delete an old heap
  // object. It also zeroes the bits, so a qint16 copied in below fills two bytes and leaves the
  // other six zero.
  data.clean();
  data.type = type;
  if constexpr (PrimitiveCodec::kOnHeap<T>) {
    data.payload.heap = new T(value);
  } else {
    static_assert(sizeof(T) <= sizeof(data.payload));
    std::memcpy(&data.payload.bits, &value, sizeof(T));
  }
}

// The heap object by reference; an inline value is copied out of the payload's bits, which
// are not an object of its type.
template <typename T>
decltype(auto) native(const PrimitiveValueData& data) {
  if constexpr (PrimitiveCodec::kOnHeap<T>) {
    return *static_cast<const T*>(data.payload.heap);
  } else {
    T value;
    std::memcpy(&value, &data.payload.bits, sizeof(T));
    // The bare name makes decltype(auto) return a T by value; in parentheses it would be a
    // reference to this local.
    return value;
  }
}

// The stored value when the type matches exactly, else the type's empty value.
template <typename T>
T valueIf(const PrimitiveValueData& data, P type) {
  if (data.type != type) return T{};
  return native<T>(data);
}

}  // namespace

PrimitiveValue::PrimitiveValue() : d(new PrimitiveValueData) {}

PrimitiveValue::PrimitiveValue(PrimitiveTypeEnumeration type) : PrimitiveValue() {
  // Stores the zero or default value of the type. For a code without a value visit returns false,
  // and then just the code is kept, over zeroed bits.
  const bool stored = PrimitiveCodec::visit(type, false, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    store(*d, type, T{});
    return true;
  });
  if (!stored) d->type = type;
}

PrimitiveValue::PrimitiveValue(bool value) : PrimitiveValue() {
  // A Boolean is kept as a quint8 of 0 or 1, the same type that toBool() reads back.
  store(*d, P::Boolean, static_cast<quint8>(value ? 1 : 0));
}
PrimitiveValue::PrimitiveValue(unsigned char value) : PrimitiveValue() {
  store(*d, P::Byte, static_cast<quint8>(value));
}
PrimitiveValue::PrimitiveValue(const QChar& value) : PrimitiveValue() { store(*d, P::Char, value); }
PrimitiveValue::PrimitiveValue(const Decimal& value) : PrimitiveValue() {
  store(*d, P::Decimal, value);
}
PrimitiveValue::PrimitiveValue(double value) : PrimitiveValue() { store(*d, P::Double, value); }
PrimitiveValue::PrimitiveValue(short value) : PrimitiveValue() {
  store(*d, P::Int16, static_cast<qint16>(value));
}
PrimitiveValue::PrimitiveValue(int value) : PrimitiveValue() {
  store(*d, P::Int32, static_cast<qint32>(value));
}
PrimitiveValue::PrimitiveValue(long long value) : PrimitiveValue() {
  store(*d, P::Int64, static_cast<qint64>(value));
}
PrimitiveValue::PrimitiveValue(signed char value) : PrimitiveValue() {
  store(*d, P::SByte, static_cast<qint8>(value));
}
PrimitiveValue::PrimitiveValue(float value) : PrimitiveValue() { store(*d, P::Single, value); }
PrimitiveValue::PrimitiveValue(const TimeSpan& value) : PrimitiveValue() {
  store(*d, P::TimeSpan, value);
}
PrimitiveValue::PrimitiveValue(const DateTime& value) : PrimitiveValue() {
  store(*d, P::DateTime, value);
}
PrimitiveValue::PrimitiveValue(unsigned short value) : PrimitiveValue() {
  store(*d, P::UInt16, static_cast<quint16>(value));
}
PrimitiveValue::PrimitiveValue(unsigned int value) : PrimitiveValue() {
  store(*d, P::UInt32, static_cast<quint32>(value));
}
PrimitiveValue::PrimitiveValue(unsigned long long value) : PrimitiveValue() {
  store(*d, P::UInt64, static_cast<quint64>(value));
}
PrimitiveValue::PrimitiveValue(const QString& value) : PrimitiveValue() {
  store(*d, P::String, value);
}

PrimitiveValue::PrimitiveValue(const PrimitiveValue& other) = default;
PrimitiveValue& PrimitiveValue::operator=(const PrimitiveValue& other) = default;
PrimitiveValue::~PrimitiveValue() = default;

bool PrimitiveValue::isValid() const { return d->type != P::None; }
PrimitiveTypeEnumeration PrimitiveValue::type() const { return d->type; }

// The getters do not convert between types: an Int32 of 7 gives 7 from toInt32() but 0 from
// toInt64(). For a Boolean, every byte other than zero counts as true.
bool PrimitiveValue::toBool() const { return valueIf<quint8>(*d, P::Boolean) != 0; }
unsigned char PrimitiveValue::toByte() const { return valueIf<quint8>(*d, P::Byte); }
QChar PrimitiveValue::toChar() const { return valueIf<QChar>(*d, P::Char); }
Decimal PrimitiveValue::toDecimal() const { return valueIf<Decimal>(*d, P::Decimal); }
double PrimitiveValue::toDouble() const { return valueIf<double>(*d, P::Double); }
short PrimitiveValue::toInt16() const { return valueIf<qint16>(*d, P::Int16); }
int PrimitiveValue::toInt32() const { return valueIf<qint32>(*d, P::Int32); }
long long PrimitiveValue::toInt64() const { return valueIf<qint64>(*d, P::Int64); }
signed char PrimitiveValue::toSByte() const { return valueIf<qint8>(*d, P::SByte); }
float PrimitiveValue::toSingle() const { return valueIf<float>(*d, P::Single); }
TimeSpan PrimitiveValue::toTimeSpan() const { return valueIf<TimeSpan>(*d, P::TimeSpan); }
DateTime PrimitiveValue::toDateTime() const { return valueIf<DateTime>(*d, P::DateTime); }
unsigned short PrimitiveValue::toUInt16() const { return valueIf<quint16>(*d, P::UInt16); }
unsigned int PrimitiveValue::toUInt32() const { return valueIf<quint32>(*d, P::UInt32); }
unsigned long long PrimitiveValue::toUInt64() const { return valueIf<quint64>(*d, P::UInt64); }
QString PrimitiveValue::toString() const { return valueIf<QString>(*d, P::String); }

void* PrimitiveValue::data() {
  // Detached first, so that writes through the pointer do not reach copies sharing this payload.
  // The caller must write the native type that belongs to type().
  d.detach();
  return const_cast<void*>(constData());
}

const void* PrimitiveValue::constData() const {
  // A type without a value counts as inline, so the result is then the address of the payload's
  // bits, not null.
  const bool onHeap = PrimitiveCodec::visit(d->type, false, [](auto tag) {
    return PrimitiveCodec::kOnHeap<typename decltype(tag)::Type>;
  });
  return onHeap ? d->payload.heap : static_cast<const void*>(&d->payload.bits);
}

QString PrimitiveValue::asString() const {
  return PrimitiveCodec::visit(d->type, QString(), [&](auto tag) {
    using T = typename decltype(tag)::Type;
    return PrimitiveCodec::format(d->type, native<T>(*d));
  });
}

bool PrimitiveValue::read(QDataStream& stream) {
  StreamInput in(stream);
  return Codec::readTypedValue(in, *this);
}

bool PrimitiveValue::read(QDataStream& stream, PrimitiveTypeEnumeration type) {
  StreamInput in(stream);
  return PrimitiveCodec::visit(type, false, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    // Read into a local first, so a failed read leaves the old value and type in place. A type
    // without values is refused with false.
    T value{};
    if (!PrimitiveCodec::readElement(in, value) || !in.ok()) return false;
    store(*d, type, value);
    return true;
  });
}

bool PrimitiveValue::write(QDataStream& stream) const {
  // A type without a value writes no bytes and still succeeds.
  return PrimitiveCodec::visit(d->type, true, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    return PrimitiveCodec::writeElement(native<T>(*d), stream);
  });
}

bool PrimitiveValue::writeWithType(QDataStream& stream) const {
  return Parser::writePrimitiveTypeEnum(d->type, stream) && write(stream);
}

}  // namespace Brisk
