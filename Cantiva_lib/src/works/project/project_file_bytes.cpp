/*
 * Holds a file's bytes as one range, backed by a mapping or by a buffer read in its place; whether
 * a mapping exists decides what release and destruction do.
 */
#include "works/project/project_file_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace cantiva {

ProjectFileBytes::ProjectFileBytes(QFile& file) : file_(file) {
  const qint64 size = file.size();
  mapped_ = size > 0 ? file.map(0, size) : nullptr;
  if (mapped_ != nullptr) {
    bytes_ = {reinterpret_cast<const char*>(mapped_), static_cast<size_t>(size)};
    return;
  }
  read_ = file.readAll();
  bytes_ = {read_.constData(), static_cast<size_t>(read_.size())};
}

ProjectFileBytes::~ProjectFileBytes() {
  if (mapped_ != nullptr) file_.unmap(mapped_);
}

void ProjectFileBytes::Release(wire::ByteRange range) const {
  if (mapped_ == nullptr) return;
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start rounds up and the end down: with 4096-byte pages, addresses 5000 to 13000 become
  // 8192 to 12288, one page. A range smaller than a page leaves nothing to drop.
  const auto begin = (reinterpret_cast<uintptr_t>(range.data) + page - 1) / page * page;
  const auto end = reinterpret_cast<uintptr_t>(range.end()) / page * page;
  // The mapping is shared and read-only: dropped pages come back unchanged from the file.
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace cantiva
