/*
 * Reads and writes the descriptive part of array records; neither the record type byte nor the
 * elements are handled here. Reads go through the shared codec or ArrayInfo, while writes put the
 * fields out one by one in wire order and give up at the first failure. Bytes written before a
 * failure stay in the stream.
 */
#include "brisk/array_records.h"

#include "brisk/parser.h"
#include "record_codec.h"
#include "stream_bounds.h"

namespace Brisk {

bool ArrayInfo::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool ArrayInfo::write(QDataStream& stream) const {
  stream << objectId << length;
  // The stream operators return the stream itself, so a failed write shows only in its state.
  return streamOk(stream);
}

bool ArraySinglePrimitive::read(QDataStream& stream) {
  return Codec::readFromStream(stream, *this);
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

bool BinaryArray::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool BinaryArray::write(QDataStream& stream) const {
  stream << objectId;
  if (!streamOk(stream) || !Parser::writeBinaryArrayTypeEnum(binaryArrayType, stream)) return false;
  stream << rank;
  if (!streamOk(stream)) return false;
  // rank is stored apart from the lists, so it is checked before it serves as an index: rank 2
  // with one length fails here.
  if (rank > lengths.size() || (hasLowerBounds() && rank > lowerBounds.size())) return false;
  for (qint32 index = 0; index < rank; ++index) stream << lengths[index];
  if (hasLowerBounds()) {
    // The bounds follow all the lengths: lengths 3, 4 with bounds 1, 0 go out as 3, 4, 1, 0.
    for (qint32 index = 0; index < rank; ++index) stream << lowerBounds[index];
  }
  // The type must precede its additional information, because RemotingTypeInfo::read needs it to
  // choose the form.
  return streamOk(stream) && Parser::writeBinaryTypeEnum(binaryType, stream) &&
         additionInfo.write(stream);
}

}  // namespace Brisk
