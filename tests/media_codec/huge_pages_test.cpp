#include "media/memory/huge_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The "VmFlags" line of the mapping in /proc/self/smaps that holds `address`; empty when none.
std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> begin >> dash >> end && dash == '-') {
      inside = begin <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line + " ";
    }
  }
  return {};
}

// A mapping of its own, so that no earlier allocation of the process shares its flags.
struct Mapping {
  explicit Mapping(std::size_t size)
      : bytes(size),
        data(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
  ~Mapping() {
    if (data != MAP_FAILED) munmap(data, bytes);
  }
  std::size_t bytes;
  void* data;
};

TEST(HugePages, ALargeBufferIsAdvisedAndASmallOneLeftAlone) {
  const Mapping large(std::size_t{8} << 20);
  ASSERT_NE(large.data, MAP_FAILED);
  auto* middle = static_cast<char*>(large.data) + large.bytes / 2;
  EXPECT_EQ(MappingFlags(middle).find(" hg "), std::string::npos);
  const bool advised = media::AdviseHugePages(large.data, large.bytes);
  // A kernel built without transparent huge pages refuses the advice; one with them takes it.
  EXPECT_EQ(advised, std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"));
  EXPECT_EQ(MappingFlags(middle).find(" hg ") != std::string::npos, advised)
      << MappingFlags(middle);

  const Mapping small(std::size_t{1} << 20);
  ASSERT_NE(small.data, MAP_FAILED);
  EXPECT_FALSE(media::AdviseHugePages(small.data, small.bytes));
  EXPECT_EQ(MappingFlags(small.data).find(" hg "), std::string::npos);
}

}  // namespace
