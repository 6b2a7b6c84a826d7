#pragma once

// Symbols of the shared codec library are hidden unless marked; the marked ones are the
// interface that the main program, the tests and other hosts link against.
#if defined(BRISK_BUILDING_LIBRARY)
#define BRISK_EXPORT __attribute__((visibility("default"), used))
#else
#define BRISK_EXPORT __attribute__((visibility("default")))
#endif
