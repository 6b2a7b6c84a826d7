#pragma once

#include <cstddef>

namespace media {

// Faults in the whole pages inside [data, data + bytes) as written pages, without writing
// them: what they hold is left as it is, so another thread may be writing there meanwhile. The
// kernel's work of a first write (clearing and mapping fresh pages) is then done by the calling
// thread, which lets several threads share it for one large buffer. Whether the kernel did it;
// where it cannot, the pages are faulted in by their first write as before.
bool PopulatePages(void* data, std::size_t bytes);

}  // namespace media
