#include "brisk/method_records.h"

#include "brisk/parser.h"
#include "stream_bounds.h"

namespace Brisk {

namespace {
constexpr qint32 kArgsInline = 0x02;
constexpr qint32 kContextInline = 0x20;
constexpr qint32 kReturnValueInline = 0x800;
}  // namespace

bool ValueWithCode::read(QDataStream& stream) { return value.read(stream); }

bool ValueWithCode::write(QDataStream& stream) const { return value.writeWithType(stream); }

bool StringValueWithCode::read(QDataStream& stream) {
  return Parser::readPrimitiveTypeEnum(primitiveType, stream) && Parser::readString(value, stream);
}

bool StringValueWithCode::write(QDataStream& stream) const {
  return Parser::writePrimitiveTypeEnum(primitiveType, stream) &&
         Parser::writeString(value, stream);
}

bool ArrayOfValueWithCode::read(QDataStream& stream) {
  qint32 count = 0;
  stream >> count;
  if (!streamOk(stream)) return false;
  // Not reserved: every entry takes at least two bytes, so a corrupt count ends at the end
  // of the data.
  for (qint32 index = 0; index < count; ++index) {
    ValueWithCode entry;
    if (!entry.read(stream)) return false;
    values.append(entry);
  }
  return true;
}

bool ArrayOfValueWithCode::write(QDataStream& stream) const {
  stream << static_cast<qint32>(values.size());
  if (!streamOk(stream)) return false;
  for (const ValueWithCode& entry : values) {
    if (!entry.write(stream)) return false;
  }
  return true;
}

bool BinaryMethodCall::read(QDataStream& stream) {
  stream >> messageEnum;
  if (!streamOk(stream) || !methodName.read(stream) || !typeName.read(stream)) return false;
  if ((messageEnum & kContextInline) != 0 && !callContext.read(stream)) return false;
  return (messageEnum & kArgsInline) == 0 || args.read(stream);
}

bool BinaryMethodCall::write(QDataStream&) const { return false; }

bool BinaryMethodReturn::read(QDataStream& stream) {
  stream >> messageEnum;
  if (!streamOk(stream)) return false;
  if ((messageEnum & kReturnValueInline) != 0 && !returnValue.read(stream)) return false;
  if ((messageEnum & kContextInline) != 0 && !callContext.read(stream)) return false;
  return (messageEnum & kArgsInline) == 0 || args.read(stream);
}

bool BinaryMethodReturn::write(QDataStream&) const { return false; }

}  // namespace Brisk
