#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace cantiva {

class Work;

// What an audio export hands to the engine, worked out from the song and the export choices.
// Plain functions of their arguments, so the rules can be checked without a window.
namespace export_audio_targets {

// The file extension of a format index: ".mp3", ".m4a", and ".wav" for anything else.
QString Extension(int format_index);

// The export name of a project file path: the text after the last "/" up to the last "." that
// follows it (or to the end); the whole path when it holds no "/" or ends with one.
QString NameFromProjectPath(const QString& path);

// A name as one file name: "/" and "\" become "_".
QString PlainName(const QString& name);

// The engine's ids of the exported tracks and their files, in the same order; paths are
// UTF-8. A path that would leave the folder is left out with its id.
struct Targets {
  std::vector<int> track_ids;
  std::vector<std::string> paths;
};

// The merged file in |folder|: |name| with |extension|, or empty text when that is no plain
// file name.
QString MergedPath(const QString& folder, const QString& name, const QString& extension);
Targets Merged(const QString& folder, const QString& name, const QString& extension,
               int master_track_id);
// One file per unmuted track, "#<n>_<name>_<track name><extension>", n counting every track
// from 1, muted ones included.
Targets PerTrack(const Work& work, const QString& folder, const QString& name,
                 const QString& extension);

// Start and duration in seconds: the loop region (from tick 0 at the earliest) when
// |loop_region|, else the song's default export range.
std::pair<double, double> Range(const Work& work, bool loop_region);

}  // namespace export_audio_targets

}  // namespace cantiva
