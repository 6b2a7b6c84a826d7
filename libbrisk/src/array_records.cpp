#include "brisk/array_records.h"

#include "brisk/parser.h"
#include "stream_bounds.h"

namespace Brisk {

bool ArrayInfo::read(QDataStream& stream) {
  stream >> objectId >> length;
  return streamOk(stream);
}

bool ArrayInfo::write(QDataStream& stream) const {
  stream << objectId << length;
  return streamOk(stream);
}

bool ArraySinglePrimitive::read(QDataStream& stream) {
  return arrayInfo.read(stream) && Parser::readPrimitiveTypeEnum(primitiveType, stream);
}

bool ArraySinglePrimitive::write(QDataStream& stream) const {
  return arrayInfo.write(stream) && Parser::writePrimitiveTypeEnum(primitiveType, stream);
}

bool ArraySingleObject::read(QDataStream& stream) { return arrayInfo.read(stream); }

bool ArraySingleObject::write(QDataStream& stream) const { return arrayInfo.write(stream); }

bool ArraySingleString::read(QDataStream& stream) { return arrayInfo.read(stream); }

bool ArraySingleString::write(QDataStream& stream) const { return arrayInfo.write(stream); }

bool BinaryArray::hasLowerBounds() const {
  return binaryArrayType == BinaryArrayTypeEnumeration::SingleOffset ||
         binaryArrayType == BinaryArrayTypeEnumeration::JaggedOffset ||
         binaryArrayType == BinaryArrayTypeEnumeration::RectangularOffset;
}

bool BinaryArray::read(QDataStream& stream) {
  stream >> objectId;
  if (!streamOk(stream) || !Parser::readBinaryArrayTypeEnum(binaryArrayType, stream)) return false;
  stream >> rank;
  if (!streamOk(stream)) return false;
  // Each length and bound takes four bytes, so a corrupt rank ends at the end of the data.
  for (qint32 index = 0; index < rank; ++index) {
    qint32 length = 0;
    stream >> length;
    if (!streamOk(stream) || length < 0) return false;
    lengths.append(length);
  }
  if (hasLowerBounds()) {
    for (qint32 index = 0; index < rank; ++index) {
      qint32 bound = 0;
      stream >> bound;
      if (!streamOk(stream)) return false;
      lowerBounds.append(bound);
    }
  }
  return Parser::readBinaryTypeEnum(binaryType, stream) && additionInfo.read(stream, binaryType);
}

bool BinaryArray::write(QDataStream& stream) const {
  stream << objectId;
  if (!streamOk(stream) || !Parser::writeBinaryArrayTypeEnum(binaryArrayType, stream)) return false;
  stream << rank;
  if (!streamOk(stream)) return false;
  if (rank > lengths.size() || (hasLowerBounds() && rank > lowerBounds.size())) return false;
  for (qint32 index = 0; index < rank; ++index) stream << lengths[index];
  if (hasLowerBounds()) {
    for (qint32 index = 0; index < rank; ++index) stream << lowerBounds[index];
  }
  return streamOk(stream) && Parser::writeBinaryTypeEnum(binaryType, stream) &&
         additionInfo.write(stream);
}

}  // namespace Brisk
