#include "media/memory/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace media {

namespace {

// The transparent huge page of x86-64 and of most 64-bit ARM systems.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

}  // namespace

bool AdviseHugePages(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kHugePageBytes) return false;
  // madvise takes whole pages: only those inside the range are advised, so memory of the
  // neighbouring allocations keeps its own pages.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (first + page - 1) / page * page;
  const std::uintptr_t end = (first + bytes) / page * page;
  return end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
}

}  // namespace media
