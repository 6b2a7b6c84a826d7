/*
 * Gives command-line tools logging to standard error and a way to load a song file that prints the
 * reason for a failure.
 */
#include "song_file_cli.h"

#include <cstdio>

#include "util/pinyin/pinyin.h"
#include "works/project/project_file_manager.h"

namespace cantiva::cli {

void InitLogging(const char* program, google::LogSeverity min_level) {
  FLAGS_logtostderr = true;
  FLAGS_minloglevel = min_level;
  google::InitGoogleLogging(program);
}

std::shared_ptr<Work> OpenSongFile(const QString& path) {
  // Blocks until the pinyin data has loaded, so parsing cannot start before it.
  Pinyin::StartLoading().waitForFinished();
  WorksParseError error(WorksParseError::kNoError);
  auto work = ProjectFileManager().ParseWorkFile(path, &error);
  // The error is printed here, yet the caller still receives null and must handle it.
  if (!work) {
    std::fprintf(stderr, "error %d: %s\n", error.code(), error.errorString().toUtf8().constData());
  }
  return work;
}

}  // namespace cantiva::cli
