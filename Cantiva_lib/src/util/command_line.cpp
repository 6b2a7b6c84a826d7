/*
 * Sends glog output to standard error and turns a failed song opening into one printed line and a
 * null result.
 */
#include "util/command_line.h"

#include <cstdio>

#include "works/project/song_file_opener.h"

namespace cantiva::cli {

void InitLogging(const char* program, google::LogSeverity min_level) {
  FLAGS_logtostderr = true;
  FLAGS_minloglevel = min_level;
  google::InitGoogleLogging(program);
}

std::shared_ptr<Work> OpenSongFile(const QString& path) {
  WorksParseError error(WorksParseError::kNoError);
  // The qualifier selects the outer function, not this wrapper of the same name.
  auto work = cantiva::OpenSongFile(path, &error);
  if (!work) {
    std::fprintf(stderr, "error %d: %s\n", error.code(), error.errorString().toUtf8().constData());
  }
  return work;
}

}  // namespace cantiva::cli
