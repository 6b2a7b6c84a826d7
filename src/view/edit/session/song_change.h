#pragma once

#include <QList>
#include <QMetaType>
#include <cstdint>
#include <limits>
#include <memory>

#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/pattern_id.h"
#include "works/bean/track/track.h"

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
};

}  // namespace cantiva

Q_DECLARE_METATYPE(cantiva::SongChange)
