/*
 * Reads and writes the small records that consist of a few ids, a string, a single value or a
 * count of nulls. Most reads go to the Codec templates, while the writers put the fields out in
 * stream order and report the stream's status. No record type code is written here, which leaves
 * that to the caller.
 */
#include "brisk/simple_records.h"

#include "brisk/parser.h"
#include "record_codec.h"
#include "stream_bounds.h"

namespace Brisk {

bool SerializationHeader::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool SerializationHeader::write(QDataStream& stream) const {
  stream << rootId << headerId << majorVersion << minorVersion;
  return streamOk(stream);
}

bool ClassWithId::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool ClassWithId::write(QDataStream& stream) const {
  stream << objectId << metadataId;
  return streamOk(stream);
}

bool BinaryLibrary::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool BinaryLibrary::write(QDataStream& stream) const {
  stream << libraryId;
  // The string is tried only once the id has gone out without an error.
  return streamOk(stream) && Parser::writeString(libraryName, stream);
}

bool BinaryObjectString::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool BinaryObjectString::write(QDataStream& stream) const {
  stream << objectId;
  return streamOk(stream) && Parser::writeString(value, stream);
}

bool MemberPrimitiveTyped::read(QDataStream& stream) { return value.read(stream); }

bool MemberPrimitiveTyped::write(QDataStream& stream) const { return value.writeWithType(stream); }

bool MemberReference::read(QDataStream& stream) { return Codec::readFromStream(stream, *this); }

bool MemberReference::write(QDataStream& stream) const {
  stream << idRef;
  return streamOk(stream);
}

bool ObjectNullMultiple::read(QDataStream& stream, bool oneByte) {
  StreamInput in(stream);
  return Codec::readNullRun(in, *this, oneByte);
}

// The width must match the one the reader will be told. The one-byte form keeps only the low eight
// bits, so it suits counts up to 255: 300 would go out as 44.
bool ObjectNullMultiple::write(QDataStream& stream, bool oneByte) const {
  if (oneByte) {
    stream << static_cast<quint8>(nullCount & 0xFF);
  } else {
    stream << nullCount;
  }
  return streamOk(stream);
}

}  // namespace Brisk
