#pragma once

#include <QList>
#include <QMetaType>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/pattern_id.h"
#include "works/bean/track/track.h"

namespace cantiva {

// One write to the open song, as SongEdits reports it: what changed, the tracks, patterns
// and notes it touched and the stretch of the song (song ticks) it affects. A gesture of
// several writes is reported as one change that holds them all (see `writes`).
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
    // The preset or the level of the reverb changed, its switch did not.
    kTrackReverb,
    kTrackReverbSwitch,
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
    kDuration,
    // The loop's region or its switch.
    kLoop,
    // Playback starts again where the last one started.
    kLastPlay,
    kTrackAdded,
    kTrackRemoved,
    kTrackMoved,
    kPatternAdded,
    kPatternRemoved,
  };

  // The end of a change that reaches to the end of the song.
  static constexpr int kSongEnd = std::numeric_limits<int>::max();

  What what = What::kTempos;
  QList<TrackID> tracks;
  QList<PatternID> patterns;
  QList<int64_t> notes;
  int start_tick = 0;
  int end_tick = kSongEnd;
  // For kCurve: the curves written.
  QList<CurveType> curves;
  // For the additions and removals: the track or pattern itself, since one that was removed
  // can no longer be found in the song by its identity.
  std::shared_ptr<Track> track;
  std::shared_ptr<Pattern> pattern;
  // A gesture's writes in the order made, each as it would have been reported alone; empty for
  // a single write. The fields above then hold what the writes touched together: every track,
  // pattern, note and curve, and the stretch from the earliest start to the latest end (`what`,
  // `track` and `pattern` are those of the first write).
  std::vector<SongChange> writes;

  // Whether the change is, or holds, a write of this kind.
  bool Holds(What kind) const {
    if (what == kind) return true;
    for (const SongChange& write : writes) {
      if (write.what == kind) return true;
    }
    return false;
  }
};

}  // namespace cantiva

Q_DECLARE_METATYPE(cantiva::SongChange)
