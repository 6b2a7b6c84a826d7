/*
 * Keeps a queue of lines in a file by reading it whole, changing the list in memory and writing it
 * whole again, so the cost of an append grows with the queue.
 */
#include "analytics/staging_file.h"

#include <QFile>
#include <QSaveFile>

namespace sensors_analytics {

QByteArrayList StagingFile::Read() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArrayList lines = file.readAll().split('\n');
  // The newline after the last record yields an empty piece: "a\nb\n" splits into a, b and
  // nothing.
  lines.removeAll(QByteArray());
  return lines;
}

bool StagingFile::Append(const QByteArray& line) {
  QByteArrayList lines = Read();
  lines.append(line);
  while (lines.size() > capacity_) lines.removeFirst();
  return Write(lines);
}

bool StagingFile::DropFirst(int count) {
  QByteArrayList lines = Read();
  lines.erase(lines.begin(), lines.begin() + std::min<qsizetype>(count, lines.size()));
  return Write(lines);
}

bool StagingFile::Write(const QByteArrayList& lines) const {
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const QByteArray& line : lines) file.write(line + '\n');
  return file.commit();
}

}  // namespace sensors_analytics
