/*
 * Makes sure the pinyin tables are loaded, then parses with a ProjectFileManager made for this one
 * call.
 */
#include "works/project/song_file_opener.h"

#include "util/pinyin/pinyin.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

std::shared_ptr<Work> OpenSongFile(const QString& path, WorksParseError* error) {
  Pinyin::EnsureLoaded();
  return ProjectFileManager().ParseWorkFile(path, error);
}

}  // namespace cantiva
