#pragma once

#include "works/bean/time_base.h"

namespace cantiva {

// The singer of the track that an imported score (JSON or legacy project) is sung by.
inline constexpr char kImportedScoreSingerId[] = "f532206c-47de-4103-9017-cbb91b3f9366";

// An imported song lasts one quarter note past its last note.
inline constexpr int kSongEndMargin = kTicksPerQuarter;

}  // namespace cantiva
