#pragma once

#include <fstream>
#include <string>

namespace cantiva::bench {

// This process's resident memory now ("VmRSS") or at its peak ("VmHWM"), in MiB; 0 when the
// kernel does not say.
inline double ResidentMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == field + ":") {
      double kib = 0.0;
      status >> kib;
      return kib / 1024.0;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0.0;
}

}  // namespace cantiva::bench
