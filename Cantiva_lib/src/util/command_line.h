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

// Opens a song file through OpenSongFile. When the file cannot be opened, prints
// "error <code>: <text>" on the standard error stream and returns null.
std::shared_ptr<Work> OpenSongFile(const QString& path);

}  // namespace cantiva::cli
