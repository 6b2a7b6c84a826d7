/*
 * Chooses a reader for a song file by the end of its path, and adds an audio file to a song as a
 * new track. The score and legacy branches load the whole file here and pass its bytes to their
 * parser, while any other path goes on unopened to the reader for new work files. Adding audio
 * reports failure only through its result.
 */
#include <QDebug>
#include <QFile>

#include "util/path_utils.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/project/audio_file_probe.h"
#include "works/project/guarded_read.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

std::shared_ptr<Work> ProjectFileManager::ParseWorkFile(const QString& path,
                                                        WorksParseError* error) const {
  // Case-sensitive: "song.JSON" is not taken for a score, and ".mela3" never for ".mela".
  if (path.endsWith(QLatin1String(".json")) || path.endsWith(QLatin1String(".txt"))) {
    return TyFiLe2Works(path, error);
  }
  if (path.endsWith(QLatin1String(".mela"))) return ParseOldWorkFile(path, error);
  return ParseNewWorkFile(path, error);
}

std::shared_ptr<Work> ProjectFileManager::TyFiLe2Works(const QString& path,
                                                       WorksParseError* error) const {
  // Both failures are thrown inside the guard, which is given the error object to report them in.
  // The legacy reader below opens its file outside a guard, so it sets the code itself.
  return GuardedRead(error, [&] {
    if (!QFile::exists(path)) throw WorksParseError(WorksParseError::kFileNotExist);
    QFile file(path);
    // Text mode turns each CR LF into a single LF before the parser sees the score.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      throw WorksParseError(WorksParseError::kFileOpenFailed);
    }
    return ParseScore(file.readAll(), error);
  });
}

std::shared_ptr<Work> ProjectFileManager::ParseOldWorkFile(const QString& path,
                                                           WorksParseError* error) const {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qDebug() << "Failed to load file";
    if (error != nullptr) error->set_code(WorksParseError::kFileOpenFailed);
    return nullptr;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  return Parse(bytes, error);
}

// Both ends of the range are allowed: 30 and 400 pass, 29.9 and 400.5 do not.
bool ProjectFileManager::CheckBpmInvalid(float bpm) { return bpm > 400.0f || bpm < 30.0f; }

// The track joins the song only in the last step, so each early return leaves the song as it was.
bool ProjectFileManager::AddAudioTrack(const std::shared_ptr<Work>& work,
                                       const QString& path) const {
  auto track = std::make_shared<AudioTrack>();
  track->set_volume(1.0f);
  track->set_pan(0.0f);
  track->set_mute(false);
  track->set_solo(false);
  const QString name = PathUtils::GetFileNameByAbsPath(path);
  track->set_name(name);
  if (!QFile::exists(path)) return false;
  const double seconds =
      AudioFileProbe::Current().GetAudioFileDuration(path.toStdString(), nullptr);
  // Written as a negation so that a NaN duration, which is not greater than anything, is refused
  // along with zero and negative ones.
  if (!(seconds > 0.0)) return false;
  const int ticks = work->SecondsToTick(seconds);
  auto pattern = std::make_shared<AudioPattern>(path, name, 0, ticks, 0, ticks);
  pattern->set_pitch(0.0f);
  pattern->set_mute(false);
  track->AddPattern(pattern);
  work->AddTrack(track);
  return true;
}

}  // namespace cantiva
