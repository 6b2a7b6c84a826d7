#pragma once

#include <QByteArray>
#include <QFile>

#include "works/project/wire_reader.h"

namespace cantiva {

// The bytes of an open project file, mapped rather than read so that they are not held
// twice, and given back page by page as the reader finishes with them. A file that cannot be
// mapped (an empty one among them) is read. The file must stay open while this lives.
class ProjectFileBytes {
 public:
  explicit ProjectFileBytes(QFile& file);
  ~ProjectFileBytes();
  ProjectFileBytes(const ProjectFileBytes&) = delete;
  ProjectFileBytes& operator=(const ProjectFileBytes&) = delete;

  wire::ByteRange bytes() const { return bytes_; }

  // Drops the mapped pages that lie wholly inside |range| from memory; reading them again
  // maps them in again from the file.
  void Release(wire::ByteRange range) const;

 private:
  QFile& file_;
  uchar* mapped_ = nullptr;
  QByteArray read_;
  wire::ByteRange bytes_;
};

}  // namespace cantiva
