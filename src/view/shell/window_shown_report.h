#pragma once

#include <chrono>
#include <cstdio>

namespace cantiva {

// Prints "<window> shown at <n> ns" to the standard output, n on the monotonic clock: that
// clock is the system's, so whoever started the program can set its own start time against
// it. Header only, for the start-up benchmark's minimal program as well.
inline void ReportWindowShown(const char* window) {
  const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
  std::printf("%s shown at %lld ns\n", window, nanoseconds);
  std::fflush(stdout);
}

}  // namespace cantiva
