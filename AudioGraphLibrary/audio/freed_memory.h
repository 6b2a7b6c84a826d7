#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace audio {

// Hands what the allocator keeps for reuse back to the system. glibc keeps the memory a closed
// song freed (minutes of sung audio, freed on the threads that made it) instead of giving it
// back; other allocators are left to their own policy. What a live thread still caches, and the
// free end of a heap that glibc made for another thread, stay: they go when that thread ends.
// Slow on a large heap: never on the user-interface or the processing thread.
inline void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace audio
