#pragma once

#include <cstdint>
#include <ostream>

namespace cantiva {

// Identity of a track (0 when none).
struct TrackID {
  int64_t track_ptr_id = 0;

  bool operator==(const TrackID& other) const { return track_ptr_id == other.track_ptr_id; }
  bool operator!=(const TrackID& other) const { return !(*this == other); }
};

// Written as the number alone.
std::ostream& operator<<(std::ostream& out, const TrackID& id);

// How every subsystem finds a pattern again: the pattern's and its track's identities
// (set when the pattern is added to a track) and the audio engine's ids of its
// counterpart (set by the audio bridge).
struct PatternID {
  PatternID() = default;
  // A lookup key from a bare pattern identity (track 0, engine ids -1); logs its value.
  explicit PatternID(int64_t pattern_ptr_id);

  // Orders by pattern identity alone, so ordered maps find a pattern whatever its track
  // and engine ids.
  bool operator<(const PatternID& other) const { return pattern_ptr_id < other.pattern_ptr_id; }
  // Equal when the pattern identity, the engine pattern id and the track are equal.
  bool operator==(const PatternID& other) const;
  bool operator!=(const PatternID& other) const { return !(*this == other); }

  int64_t pattern_ptr_id = 0;
  TrackID track_id;
  int32_t audio_track_id = -1;
  int64_t audio_pattern_id = -1;
};

std::ostream& operator<<(std::ostream& out, const PatternID& id);

}  // namespace cantiva
