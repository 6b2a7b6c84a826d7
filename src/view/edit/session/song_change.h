#pragma once

#include <QList>
#include <QMetaType>
#include <cstdint>
#include <limits>

#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// One write to the open song, as SongEdits reports it: what changed, the tracks, patterns
// and notes it touched and the stretch of the song (song ticks) it affects.
struct SongChange {
  enum class What : int {
    kTempos,
    kBeats,
    kTones,
    kMarks,
    kTrackVolume,
    kTrackPan,
    kTrackMute,
    kTrackSolo,
    kTrackReverb,
    kTrackSinger,
    kTrackColor,
    kTrackName,
    kPatternGeometry,
    kPatternName,
    kPatternMute,
    kPatternPitch,
    kPatternRapType,
    kPatternSingingMethod,
    kNotes,
    kCurve,
    kMasterVolume,
    kSnapGrid,
    kSnap,
    kTriplets,
  };

  // The end of a change that reaches to the end of the song.
  static constexpr int kSongEnd = std::numeric_limits<int>::max();

  What what = What::kTempos;
  QList<TrackID> tracks;
  QList<PatternID> patterns;
  QList<int64_t> notes;
  int start_tick = 0;
  int end_tick = kSongEnd;
};

}  // namespace cantiva

Q_DECLARE_METATYPE(cantiva::SongChange)
