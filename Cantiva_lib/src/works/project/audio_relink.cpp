/*
 * Searches a project's folder for a file whose content hash equals the missing file's name,
 * applying the cheap tests (file count, empty digest, file name) before any file is hashed.
 */
#include "works/project/audio_relink.h"

#include <QDir>
#include <QFileInfo>
#include <array>

#include "util/path_utils.h"

namespace cantiva {

namespace {

constexpr int kMaxFilesSearched = 4;

bool LooksLikeAudio(const QString& name) {
  static const std::array<const char*, 8> kEndings = {".wav", ".mp3", ".flac", ".ape",
                                                      ".m4a", ".ogg", ".mp4",  ".mp2"};
  for (const char* ending : kEndings) {
    if (name.contains(QLatin1String(ending), Qt::CaseSensitive)) return true;
  }
  return false;
}

}  // namespace

QString RelinkAudioFile(const QString& missing_path, const QString& project_path) {
  const QDir folder = QFileInfo(project_path).absoluteDir();
  const QStringList names = folder.entryList(QDir::Files, QDir::NoSort);
  // Counts every listed file, audio or not, so four songs plus the project file already make five
  // and end the search.
  if (names.size() > kMaxFilesSearched) return QString();
  // baseName stops at the first dot: "abc.wav" gives "abc".
  const QString digest = QFileInfo(missing_path).baseName();
  // A file that cannot be read has no digest; it must not match an empty name.
  if (digest.isEmpty()) return QString();
  for (const QString& name : names) {
    if (!LooksLikeAudio(name)) continue;
    const QString candidate = folder.absoluteFilePath(name);
    if (PathUtils::GetFileMd5(candidate) == digest) return candidate;
  }
  return QString();
}

}  // namespace cantiva
