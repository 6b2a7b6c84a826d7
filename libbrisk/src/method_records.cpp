/*
 * Moves method call records and their typed values between memory and a QDataStream, with false as
 * the sign of failure. Reading is left to Codec or to the value itself. The call and return
 * records are only read: their write puts nothing on the stream and returns false.
 */
#include "brisk/method_records.h"

#include "brisk/parser.h"
#include "record_codec.h"
#include "stream_bounds.h"

namespace Brisk {

bool ValueWithCode::read(QDataStream& stream) { return value.read(stream); }

bool ValueWithCode::write(QDataStream& stream) const { return value.writeWithType(stream); }

bool StringValueWithCode::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool StringValueWithCode::write(QDataStream& stream) const {
  // The type code goes first, and the string follows only if that succeeded.
  return Parser::writePrimitiveTypeEnum(primitiveType, stream) &&
         Parser::writeString(value, stream);
}

bool ArrayOfValueWithCode::read(QDataStream& stream) {
  return Codec::readFromStream(stream, *this);
}

bool ArrayOfValueWithCode::write(QDataStream& stream) const {
  stream << static_cast<qint32>(values.size());
  if (!streamOk(stream)) return false;
  for (const ValueWithCode& entry : values) {
    if (!entry.write(stream)) return false;
  }
  return true;
}

bool BinaryMethodCall::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool BinaryMethodCall::write(QDataStream&) const { return false; }

bool BinaryMethodReturn::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool BinaryMethodReturn::write(QDataStream&) const { return false; }

}  // namespace Brisk
