#pragma once

#include <QDataStream>
#include <QIODevice>

namespace Brisk {

// The bytes a stream can still deliver; counts read from the data are checked against it
// before anything is allocated for them.
inline qint64 bytesLeft(const QDataStream& stream) {
  const QIODevice* device = stream.device();
  if (device == nullptr) return 0;
  if (device->isSequential()) return device->bytesAvailable();
  return qMax<qint64>(0, device->size() - device->pos());
}

inline bool streamOk(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }

}  // namespace Brisk
