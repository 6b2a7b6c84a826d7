/*
 * Turns the song and the export choices into the ids, paths and time range that the engine needs.
 * Merged and PerTrack both go through Add, which keeps ids and paths paired, and both clean names
 * with PlainName before PathUtils joins them to the folder.
 */
#include "view/dialog/export/export_audio_targets.h"

#include <algorithm>

#include "util/path_utils.h"
#include "works/bean/track/track.h"
#include "works/bean/work.h"

namespace cantiva::export_audio_targets {

namespace {

constexpr int kMp3 = 0;
constexpr int kAac = 1;

void Add(Targets& targets, int track_id, const QString& path) {
  // Skipping the id together with its path keeps the two lists the same length, so equal positions
  // belong together.
  if (path.isEmpty()) return;
  targets.track_ids.push_back(track_id);
  targets.paths.push_back(path.toStdString());
}

}  // namespace

QString Extension(int format_index) {
  if (format_index == kMp3) return QStringLiteral(".mp3");
  if (format_index == kAac) return QStringLiteral(".m4a");
  return QStringLiteral(".wav");
}

QString NameFromProjectPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0 || path.endsWith('/')) return path;
  const qsizetype dot = path.lastIndexOf('.');
  // A dot inside a folder name is not an extension: "/a.b/song" has its last dot at 2 and its last
  // slash at 4, so the name runs to the end and gives "song".
  const qsizetype end = dot > slash ? dot : path.size();
  return path.mid(slash + 1, end - slash - 1);
}

QString PlainName(const QString& name) {
  QString plain = name;
  return plain.replace('/', '_').replace('\\', '_');
}

QString MergedPath(const QString& folder, const QString& name, const QString& extension) {
  return PathUtils::FileInFolder(folder, PlainName(name) + extension);
}

Targets Merged(const QString& folder, const QString& name, const QString& extension,
               int master_track_id) {
  Targets targets;
  Add(targets, master_track_id, MergedPath(folder, name, extension));
  return targets;
}

Targets PerTrack(const Work& work, const QString& folder, const QString& name,
                 const QString& extension) {
  Targets targets;
  for (int index = 0; index < work.TrackSize(); ++index) {
    const std::shared_ptr<const Track> track = work.GetTrackByIndex(index);
    if (!track || track->mute()) continue;
    const QString file = QStringLiteral("#%1_%2_%3%4")
                             .arg(index + 1)
                             .arg(PlainName(name), PlainName(track->name()), extension);
    Add(targets, track->audio_track_id(), PathUtils::FileInFolder(folder, file));
  }
  return targets;
}

std::pair<double, double> Range(const Work& work, bool loop_region) {
  if (!loop_region) {
    const auto [start, end] = work.GetDefaultExportRange();
    return {start, end - start};
  }
  const TempoMap& tempos = work.tempo_map();
  // Only the start is raised to 0; the duration is then measured from that raised start.
  const double start = tempos.TickToSeconds(std::max(work.loop_start(), 0));
  const double end = tempos.TickToSeconds(work.loop_end());
  return {start, end - start};
}

}  // namespace cantiva::export_audio_targets
