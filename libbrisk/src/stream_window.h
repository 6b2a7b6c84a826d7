#pragma once

#include <QByteArray>
#include <QDataStream>

namespace Brisk {

// The bytes that a stream's device still holds, seen in place when the device is a buffer in
// memory and copied out of any other device, so that a decoder can read them as one span.
class StreamWindow {
 public:
  explicit StreamWindow(QDataStream& stream);

  const QByteArray& held() const { return held_; }
  const char* data() const { return data_; }
  qint64 size() const { return size_; }
  // The device position of the first byte.
  qint64 origin() const { return origin_; }

  // Moves the device past the bytes a decoder consumed and carries its failure, if any, over
  // to the stream.
  void finish(qint64 consumed, QDataStream::Status status);

 private:
  QDataStream& stream_;
  QByteArray held_;
  const char* data_ = nullptr;
  qint64 size_ = 0;
  qint64 origin_ = 0;
};

}  // namespace Brisk
