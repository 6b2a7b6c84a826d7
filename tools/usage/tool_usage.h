#pragma once

#include <cstdio>
#include <cstring>

// How the command-line programs answer for their usage: "--help" or "-h" as the one argument
// prints it on the standard output with exit status 0; bad usage prints it on the standard
// error with status 2.
namespace cantiva::tool {

inline bool AsksForHelp(int argc, char** argv) {
  return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

// Prints `usage` as asked for or as bad usage, and returns the exit status.
inline int PrintUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

}  // namespace cantiva::tool
