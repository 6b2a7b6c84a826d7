/*
 * Checks with mincore() which pages of a fresh mapping PopulatePages() brings into memory and that
 * existing contents survive.
 */
#include "media/memory/populate_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

TEST(PopulatePages, FaultsInTheWholePagesInsideTheRangeAndKeepsWhatTheyHold) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPages = 16;
  void* mapping =
      mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapping);
  // Writing makes page 5 resident beforehand, with a value that populating must not clear.
  bytes[5 * page] = 7;
  // From the middle of page 0 to the middle of page 8: pages 1 to 7 lie wholly inside.
  const bool populated = media::PopulatePages(bytes + page / 2, 8 * page);
  std::vector<unsigned char> resident(kPages);
  ASSERT_EQ(mincore(mapping, kPages * page, resident.data()), 0);
  for (std::size_t at = 0; at < kPages; ++at) {
    const bool inside = at >= 1 && at <= 7;
    // When the call returns false, only page 5 may be resident; the partly covered pages 0 and 8
    // stay out either way.
    EXPECT_EQ((resident[at] & 1) != 0, at == 5 || (inside && populated)) << "page " << at;
  }
  EXPECT_EQ(bytes[5 * page], 7);
  munmap(mapping, kPages * page);
}

}  // namespace
