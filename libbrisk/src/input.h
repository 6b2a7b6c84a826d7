// The two inputs the decoders read from: a span over bytes already in memory, and a
// QDataStream for the public record interface. Both offer the same small set of reads so that
// every record and value is decoded by one template, and both keep QDataStream's rules: a
// short read consumes what is left, zeroes the value and fails with ReadPastEnd, and the
// first failure set is the one that stays.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <type_traits>

#include "stream_bounds.h"

namespace Brisk {

class SpanInput {
 public:
  // |origin| is the offset of data[0] in the whole input, for positions in messages.
  SpanInput(const char* data, qint64 size, qint64 origin = 0)
      : data_(data), size_(size), origin_(origin) {}

  template <typename T>
  bool read(T& value) {
    static_assert(std::is_integral_v<T>);
    if (!ok()) {
      value = 0;
      return false;
    }
    if (size_ - offset_ < static_cast<qint64>(sizeof(T))) {
      value = 0;
      offset_ = size_;
      setStatus(QDataStream::ReadPastEnd);
      return false;
    }
    value = qFromLittleEndian<T>(data_ + offset_);
    offset_ += static_cast<qint64>(sizeof(T));
    return true;
  }

  // Calls use(bytes, count) with the next |count| bytes in place.
  template <typename Use>
  bool withBytes(qint64 count, Use use) {
    const char* bytes = take(count);
    return bytes != nullptr && use(bytes, count);
  }

  bool readRaw(char* out, qint64 count) {
    const char* bytes = take(count);
    if (bytes == nullptr) return false;
    if (count > 0) std::memcpy(out, bytes, static_cast<size_t>(count));
    return true;
  }

  // The next |count| bytes in place, or null (with the rest consumed) when fewer are left.
  const char* take(qint64 count) {
    if (!ok()) return nullptr;
    if (count < 0 || size_ - offset_ < count) {
      offset_ = size_;
      setStatus(QDataStream::ReadPastEnd);
      return nullptr;
    }
    const char* bytes = data_ + offset_;
    offset_ += count;
    return bytes;
  }

  qint64 bytesLeft() const { return size_ - offset_; }
  // Bytes consumed so far.
  qint64 consumed() const { return offset_; }
  qint64 position() const { return origin_ + offset_; }
  bool ok() const { return status_ == QDataStream::Ok; }
  QDataStream::Status status() const { return status_; }
  void setStatus(QDataStream::Status status) {
    if (status_ == QDataStream::Ok) status_ = status;
  }

 private:
  const char* data_;
  qint64 size_;
  qint64 origin_;
  qint64 offset_ = 0;
  QDataStream::Status status_ = QDataStream::Ok;
};

// Reads through the stream itself, in its byte order (little-endian, set by its owner).
class StreamInput {
 public:
  explicit StreamInput(QDataStream& stream) : stream_(stream) {}

  template <typename T>
  bool read(T& value) {
    static_assert(std::is_integral_v<T>);
    stream_ >> value;
    return ok();
  }

  // Calls use(bytes, count) with the next |count| bytes, copied out of the stream.
  template <typename Use>
  bool withBytes(qint64 count, Use use) {
    QByteArray buffer(count, Qt::Uninitialized);
    return readRaw(buffer.data(), count) && use(buffer.constData(), count);
  }

  bool readRaw(char* out, qint64 count) {
    if (count <= 0) return ok();
    if (stream_.readRawData(out, static_cast<int>(count)) != count) {
      stream_.setStatus(QDataStream::ReadPastEnd);
      return false;
    }
    return ok();
  }

  qint64 bytesLeft() const { return Brisk::bytesLeft(stream_); }
  qint64 position() const { return stream_.device() != nullptr ? stream_.device()->pos() : 0; }
  bool ok() const { return stream_.status() == QDataStream::Ok; }
  void setStatus(QDataStream::Status status) { stream_.setStatus(status); }

 private:
  QDataStream& stream_;
};

}  // namespace Brisk
