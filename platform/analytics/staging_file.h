#pragma once

#include <QByteArrayList>
#include <QString>

namespace sensors_analytics {

// The kit's persistent queue: one record per line, at most |capacity| lines, the oldest
// dropped first. Written whole through a temporary file and a rename, so a crash in the
// middle of a write leaves the previous queue. Not thread-safe: the kit holds its lock.
class StagingFile {
 public:
  StagingFile(QString path, int capacity) : path_(std::move(path)), capacity_(capacity) {}

  QByteArrayList Read() const;
  bool Append(const QByteArray& line);
  // Removes the first |count| lines (the ones that were sent).
  bool DropFirst(int count);

 private:
  bool Write(const QByteArrayList& lines) const;

  QString path_;
  int capacity_;
};

}  // namespace sensors_analytics
