/*
 * Recomputes the ticks of audio clips from their stored seconds and flags other patterns dirty.
 * RetimePatternsForTempo reads the map held by the Work, so the tempo edit must already be in it.
 */
#include "works/bean/tempo_retime.h"

#include "works/bean/time_base.h"
#include "works/bean/track/pattern_track.h"

namespace cantiva {

int RetimeClip(const TempoMap& tempo_map, AudioPattern& clip) {
  const double start = clip.start_time();
  const double play_start = start + clip.play_time();
  const int real_pos = tempo_map.SecondsToTick(start);
  const int play_pos = tempo_map.SecondsToTick(play_start) - real_pos;
  clip.set_real_pos(real_pos);
  // Both ends are converted and then subtracted, since a length in seconds has no fixed tick count
  // when the tempo changes inside the clip.
  clip.set_real_dur(tempo_map.SecondsToTick(start + clip.dur_time()) - real_pos);
  clip.set_play_pos(play_pos);
  // play_pos counts from the clip start, so both offsets come off the end tick.
  clip.set_play_dur(tempo_map.SecondsToTick(play_start + clip.play_dur_time()) - real_pos -
                    play_pos);
  return ClampToInt(SaturatingAdd(clip.real_pos(), clip.real_dur()));
}

void RetimePatternsForTempo(Work& work) {
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<PatternTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    for (const auto& pattern : track->patterns()) {
      if (const auto clip = std::dynamic_pointer_cast<AudioPattern>(pattern)) {
        RetimeClip(work.tempo_map(), *clip);
      } else {
        pattern->set_dirty(true);
      }
    }
  }
}

}  // namespace cantiva
