#pragma once

#include <QString>
#include <memory>

#include "works/bean/work.h"
#include "works/project/works_parse_error.h"

namespace cantiva {

// The one way to open a song file of any kind the project reader accepts (".mela3" projects,
// legacy ".mela" projects, ".json" and ".txt" scores): the lyric tables are loaded first,
// since imported scores and legacy projects take their lyrics' readings from them, then the
// file is read. Returns the new song, or null with the reason in |error| (when given).
// Blocks on file access and the tables: call it off the user-interface thread.
std::shared_ptr<Work> OpenSongFile(const QString& path, WorksParseError* error);

}  // namespace cantiva
