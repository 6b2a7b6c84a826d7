/*
 * Captures a device's remaining bytes without moving its position; finish() then skips what was
 * consumed. Without a device the span stays empty.
 */
#include "stream_window.h"

#include <QBuffer>

#include "stream_bounds.h"

namespace Brisk {

StreamWindow::StreamWindow(QDataStream& stream) : stream_(stream) {
  QIODevice* device = stream.device();
  if (device == nullptr) return;
  origin_ = device->pos();
  if (const auto* buffer = qobject_cast<const QBuffer*>(device); buffer != nullptr) {
    held_ = buffer->data();
    // The position is clamped to the buffer's size, so data_ cannot start beyond the held bytes
    // and size_ cannot be negative.
    const qint64 start = qBound<qint64>(0, origin_, held_.size());
    data_ = held_.constData() + start;
    size_ = held_.size() - start;
    return;
  }
  held_ = device->peek(bytesLeft(stream));
  data_ = held_.constData();
  size_ = held_.size();
}

void StreamWindow::finish(qint64 consumed, QDataStream::Status status) {
  if (QIODevice* device = stream_.device(); device != nullptr && consumed > 0) {
    device->skip(consumed);
  }
  if (status != QDataStream::Ok) stream_.setStatus(status);
}

}  // namespace Brisk
