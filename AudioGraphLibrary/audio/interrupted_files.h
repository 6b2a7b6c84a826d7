#pragma once

#include <string>

namespace audio::interrupted_files {

// Temporary files a command-line program removes when it is interrupted. Export files add their
// temporary names while they are written and take them back once moved or removed; a program
// that installs the handlers then leaves none of them behind on SIGINT or SIGTERM.
void add(const std::string& path);
void remove(const std::string& path);

// Installs SIGINT and SIGTERM handlers that remove every added file and then end the process by
// the same signal (so it exits non-zero). Also makes a write beyond the file-size limit fail with
// an error, reported like a full disk, instead of ending the process.
void installHandlers();

}  // namespace audio::interrupted_files
