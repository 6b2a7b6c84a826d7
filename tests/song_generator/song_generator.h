#pragma once

#include <QString>
#include <memory>

#include "works/bean/work.h"

namespace cantiva {

// The size of a generated song.
struct SongShape {
  int sing_tracks = 1;
  int patterns_per_track = 1;
  int notes_per_pattern = 8;
  // Length of every note; the last twelfth of it is left unedited on every curve.
  int note_ticks = 240;
  // An audio track playing this file is added when it is not empty.
  QString audio_file;
};

// A song of the given shape that sets everything a project file stores: tempo, time
// signature, key and mark changes, every note field, and edited runs on all three curves of
// every pattern. Its content depends on the shape alone.
std::shared_ptr<Work> GenerateSong(const SongShape& shape);

}  // namespace cantiva
