#include "util/command_line.h"

#include <cstdio>
#include <cstring>

#include "works/project/song_file_opener.h"

namespace cantiva::cli {

void InitLogging(const char* program, google::LogSeverity min_level) {
  FLAGS_logtostderr = true;
  FLAGS_minloglevel = min_level;
  google::InitGoogleLogging(program);
}

bool AsksForHelp(int argc, char** argv) {
  return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

int PrintUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

std::shared_ptr<Work> OpenSongFile(const QString& path) {
  WorksParseError error(WorksParseError::kNoError);
  auto work = cantiva::OpenSongFile(path, &error);
  if (!work) {
    std::fprintf(stderr, "error %d: %s\n", error.code(), error.errorString().toUtf8().constData());
  }
  return work;
}

}  // namespace cantiva::cli
