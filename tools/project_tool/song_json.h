#pragma once

#include <QJsonObject>

#include "works/bean/work.h"

namespace cantiva {

enum class SongDetail {
  // A summary of each curve, and a note's vibrato only when it has one.
  kSummary,
  // Adds every value of each curve (key "full"), every note's vibrato even when it is the
  // default, and the song's "project_file_path".
  kFull,
};

// The song as a JSON object for reading and comparing: settings, tempos, time signatures,
// keys, marks, and every track with its patterns, notes and curves.
QJsonObject SongToJson(const Work& work, SongDetail detail = SongDetail::kSummary);

}  // namespace cantiva
