#pragma once

#include <climits>
#include <cstdint>

namespace smf {

// Counts past which a read stops at the event that passes one, so that a file holding more
// costs no more time or memory than the limit allows, whatever the rest of it says. The
// defaults hold any file.
struct ReadLimits {
  // Track chunks, and the count the header announces.
  int tracks = INT_MAX;
  // Events of any kind in the whole file: channel, meta and system-exclusive.
  int64_t events = INT64_MAX;
  // Set-tempo events in the whole file, over all its tracks.
  int tempos = INT_MAX;
  // Note-ons (of a velocity above 0) in one track.
  int track_note_ons = INT_MAX;
};

// Which limit a read passed.
enum class PassedLimit { kNone, kTracks, kEvents, kTempos, kTrackNoteOns };

}  // namespace smf
