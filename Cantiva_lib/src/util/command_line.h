#pragma once

#include <glog/logging.h>

#include <QString>
#include <memory>

#include "works/bean/work.h"

// What the command-line programs share: logging set-up and opening a song file with the read
// error printed.
namespace cantiva::cli {

// Log lines go to the standard error stream only (no log file), from `min_level` up.
void InitLogging(const char* program, google::LogSeverity min_level);

// True when the program was started with "--help" or "-h" as its one argument.
bool AsksForHelp(int argc, char** argv);

// Prints a program's usage text: on the standard output with exit status 0 when it was asked
// for, else on the standard error with status 2 (bad usage). Returns that status.
int PrintUsage(const char* usage, bool asked);

// Opens a song file through OpenSongFile. When the file cannot be opened, prints
// "error <code>: <text>" on the standard error stream and returns null.
std::shared_ptr<Work> OpenSongFile(const QString& path);

}  // namespace cantiva::cli
