#pragma once

#include <QString>

namespace cantiva {

// Finds an audio file that was moved into the project's folder. Saved audio files are named
// by the MD5 of their content, so |missing_path|'s base name is taken as the digest sought
// among the audio files of the folder of |project_path|. Only a folder of at most four files
// is searched, since each candidate is hashed whole. Returns the absolute path found, or an
// empty text. Files are only read.
QString RelinkAudioFile(const QString& missing_path, const QString& project_path);

}  // namespace cantiva
