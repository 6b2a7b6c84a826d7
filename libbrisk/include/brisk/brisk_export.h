#pragma once

// Symbols of the shared codec library are hidden unless marked; the marked ones are the
// interface that the main program, the tests and other hosts link against. The same
// marking serves while building the library (BRISK_BUILDING_LIBRARY) and when using it.
#define BRISK_EXPORT __attribute__((visibility("default")))
