#pragma once

#include <cstddef>

namespace media {

// Minutes of decoded audio fill buffers of tens of megabytes, whose pages the kernel hands out
// one fault at a time as they are first written; with small pages those faults cost more than
// the decoding itself. Advising transparent huge pages for such a buffer before it is written
// takes one fault per huge page instead. Advice only: the contents, the allocator that owns the
// memory and how it is freed stay as they are, and where the system has no huge pages nothing
// changes. A range shorter than one huge page is left alone. Whether the kernel took the
// advice.
bool AdviseHugePages(void* data, std::size_t bytes);

}  // namespace media
