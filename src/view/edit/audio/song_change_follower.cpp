/*
 * Routes one reported song change to the engine bridge, the transport, or both. Single writes go
 * through one switch on their kind, while a gesture is unpacked and its writes sent through the
 * same function in the order they were made. Tracks and patterns named by id are looked up in the
 * song, and those no longer there are passed over.
 */
#include "view/edit/audio/song_change_follower.h"

#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

using What = SongChange::What;

template <typename Apply>
void ForEachTrack(Work& work, const SongChange& change, Apply apply) {
  for (const TrackID& id : change.tracks) {
    if (const std::shared_ptr<Track> track = work.GetTrack(id)) apply(track);
  }
}

// The change counts in song ticks, the bridge from the pattern's start: a write over ticks 2400 to
// 2880 of a pattern at 1920 becomes first 480, count 480.
void FollowVolumeCurve(AudioBridge& bridge, const Work& work, const SongChange& change) {
  for (const PatternID& id : change.patterns) {
    const auto pattern = std::dynamic_pointer_cast<const SingPattern>(work.GetPattern(id));
    if (!pattern) continue;
    const int first = change.start_tick - pattern->real_pos();
    bridge.ModifyVolumeCurve(pattern, first, change.end_tick - change.start_tick);
  }
}

}  // namespace

void FollowSongInEngine(AudioBridge& bridge, AudioControl& control, Work& work,
                        const SongChange& change) {
  // A gesture's own `what` is only that of its first write, so switching on it would drop the
  // others.
  if (!change.writes.empty()) {
    for (const SongChange& write : change.writes) FollowSongInEngine(bridge, control, work, write);
    return;
  }
  switch (change.what) {
    case What::kTempos:
      bridge.ApplyTempoChange();
      control.TempoChanged();
      break;
    case What::kBeats:
      control.BeatChanged();
      break;
    case What::kTones:
      control.ToneChanged();
      break;
    case What::kMarks:
      control.MarkChanged();
      break;
    case What::kSnapGrid:
      control.CellChanged();
      break;
    case What::kTriplets:
      control.TripletsChanged();
      break;
    case What::kPatternRapType:
      control.RapTypeChanged();
      break;
    case What::kTrackVolume:
    case What::kTrackPan:
    // A new singer brings its own source volume, which ModifyVolumeAndPan sends along with the
    // track's.
    case What::kTrackSinger:
      ForEachTrack(work, change, [&](const auto& track) { bridge.ModifyVolumeAndPan(track); });
      break;
    case What::kTrackMute:
    // One solo can silence other tracks, so the state is worked out for the whole song, not per
    // track.
    case What::kTrackSolo:
      bridge.ModifySoloOrMute();
      break;
    case What::kTrackReverb:
      ForEachTrack(work, change, [&](const auto& track) { bridge.ModifyReverbParams(track); });
      break;
    case What::kTrackReverbSwitch:
      ForEachTrack(work, change, [&](const auto& track) { bridge.ModifyReverbOpen(track); });
      break;
    case What::kTrackAdded:
      bridge.AddTrack(change.track, true);
      break;
    case What::kTrackRemoved:
      bridge.RemoveTrack(change.track);
      break;
    case What::kPatternAdded:
      bridge.AddPattern(change.pattern);
      break;
    case What::kPatternRemoved:
      bridge.RemovePattern(change.pattern);
      break;
    // Other curves need no call here; only the volume curve is pushed to the engine at once.
    case What::kCurve:
      if (change.curves.contains(CurveType::kVolume)) FollowVolumeCurve(bridge, work, change);
      break;
    case What::kPatternGeometry:
    case What::kPatternMute:
    // One call serves all three kinds, since it sends range, mute and clip pitch together.
    case What::kPatternPitch:
      for (const PatternID& id : change.patterns) {
        if (const std::shared_ptr<Pattern> pattern = work.GetPattern(id)) {
          bridge.ModifyPattern(pattern);
        }
      }
      break;
    case What::kMasterVolume:
      bridge.ModifyMasterVolume();
      break;
    // Kinds without engine work are named rather than caught by a default, so the compiler can
    // warn when a new kind has no case.
    case What::kTrackColor:
    case What::kTrackName:
    case What::kPatternName:
    case What::kPatternSingingMethod:
    case What::kNotes:
    case What::kSnap:
    case What::kTrackMoved:
    case What::kDuration:
    case What::kLoop:
    case What::kLastPlay:
      break;
  }
}

}  // namespace cantiva
