/*
 * Decides what a dragged file would import as, what the drop marker says about it and whether the
 * drop may go ahead. The suffix gives the import kind first; that kind, the track under the
 * pointer and the rhythm flag then go to both the label and the permission check. Those two follow
 * the same rules and have to be changed together, or the marker would promise something the drop
 * refuses.
 */
#include "view/track/scene/drop_import.h"

#include <QCoreApplication>
#include <QStringList>

#include "works/bean/constants.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

namespace cantiva {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TrackScene", text); }

// The filter is a space-separated list of patterns, so "*.wav *.mp3" becomes "wav" and "mp3".
QStringList AudioSuffixes() {
  QStringList suffixes;
  for (const QString& piece : kAudioFileFilter.split(' ', Qt::SkipEmptyParts)) {
    suffixes.append(QString(piece).remove(QStringLiteral("*.")));
  }
  return suffixes;
}

// The type tag is checked before the static_cast, which has no check of its own.
const SingTrack* AsSingTrack(const Track* track) {
  if (track == nullptr || track->type() != static_cast<int>(TrackType::kSing)) return nullptr;
  return static_cast<const SingTrack*>(track);
}

bool IsAudioTrack(const Track* track) {
  return track != nullptr && track->type() == static_cast<int>(TrackType::kAudio);
}

}  // namespace

ImportType ImportTypeOfSuffix(const QString& suffix) {
  const QString lower = suffix.toLower();
  if (AudioSuffixes().contains(lower)) return ImportType::kAudio;
  if (QStringList{"mid", "midi"}.contains(lower)) return ImportType::kMidi;
  if (QStringList{"mela", "mela3", "txt", "json"}.contains(lower)) return ImportType::kProject;
  return ImportType::kNone;
}

QString DropLabel(const Track* track, ImportType kind, bool flow) {
  if (kind != ImportType::kAudio && kind != ImportType::kMidi) return QString();
  const SingTrack* sing = AsSingTrack(track);
  if (kind == ImportType::kAudio) {
    if (sing != nullptr) return Tr("该轨道不支持音频导入");
    return track == nullptr || IsAudioTrack(track) ? Tr("导入音频") : QString();
  }
  if (track == nullptr) return flow ? Tr("导入节奏型") : Tr("导入midi");
  if (sing != nullptr && !flow) return Tr("导入midi");
  if (sing != nullptr)
    return sing->is_rap_track() ? Tr("导入节奏型") : Tr("该轨道不支持节奏型导入");
  if (IsAudioTrack(track)) return flow ? Tr("该轨道不支持节奏型导入") : Tr("该轨道不支持midi导入");
  return QString();
}

bool DropAllowed(const Track* track, ImportType kind, bool flow) {
  if (kind != ImportType::kAudio && kind != ImportType::kMidi) return false;
  if (track == nullptr) return true;
  // A rhythm pattern over a singing track that is not a rap track is refused here, matching the
  // "not supported" label.
  if (const SingTrack* sing = AsSingTrack(track)) {
    return kind == ImportType::kMidi && (!flow || sing->is_rap_track());
  }
  return IsAudioTrack(track) && kind == ImportType::kAudio;
}

}  // namespace cantiva
