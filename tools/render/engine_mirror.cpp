/*
 * Copies a song's tracks and patterns into the audio engine and writes the engine's ids back into
 * the song. MirrorWorkIntoEngine picks a helper by the track's class; the helper adds the engine
 * track first, because adding a pattern needs its id. Each call adds new engine tracks and
 * overwrites the stored ids. The song's length is set last, from SongEndSeconds.
 */
#include "engine_mirror.h"

#include <algorithm>

#include "audio/context_bridge.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"

namespace cantiva::render {

namespace {

struct PatternSeconds {
  double real_start;
  double real_end;
  double play_start;
  double play_end;
};

// Pattern positions are in ticks, and play_pos counts from real_pos: real_pos 480, play_pos 120
// and play_dur 240 give a play range of ticks 600 to 840. End points are converted rather than
// lengths, because the seconds a length lasts depend on the tempo where it lies.
PatternSeconds SecondsOf(const TempoMap& tempo, const Pattern& pattern) {
  const int play_start = pattern.real_pos() + pattern.play_pos();
  return {tempo.TickToSeconds(pattern.real_pos()),
          tempo.TickToSeconds(pattern.real_pos() + pattern.real_dur()),
          tempo.TickToSeconds(play_start), tempo.TickToSeconds(play_start + pattern.play_dur())};
}

void MirrorSingTrack(const TempoMap& tempo, SingTrack& track) {
  const int engine_track = ContextBridge::addTrack(audio::kAISingerNodeType);
  track.set_audio_track_id(engine_track);
  ContextBridge::SetAISingerUserVolume(engine_track, track.volume());
  ContextBridge::setTrackMute(engine_track, track.mute());
  for (const auto& pattern : track.patterns()) {
    const PatternSeconds at = SecondsOf(tempo, *pattern);
    const long engine_pattern = ContextBridge::addAISingerPattern(
        engine_track, at.real_start, at.real_end, at.play_start, at.play_end);
    pattern->pattern_id().audio_track_id = engine_track;
    pattern->pattern_id().audio_pattern_id = engine_pattern;
  }
}

void MirrorAudioTrack(const TempoMap& tempo, AudioTrack& track) {
  const int engine_track = ContextBridge::addTrack(audio::kRawAudioNodeType);
  track.set_audio_track_id(engine_track);
  ContextBridge::setRawAudioUserVolume(engine_track, track.volume());
  ContextBridge::setTrackMute(engine_track, track.mute());
  for (const auto& pattern : track.patterns()) {
    const auto clip = std::dynamic_pointer_cast<AudioPattern>(pattern);
    // A pattern of another class has no file to play and is left out of the engine, keeping the
    // ids it had.
    if (!clip) continue;
    const PatternSeconds at = SecondsOf(tempo, *clip);
    const long engine_pattern =
        ContextBridge::addRawAudioPattern(engine_track, at.real_start, at.real_end, at.play_start,
                                          at.play_end, clip->file_path().toStdString());
    clip->pattern_id().audio_track_id = engine_track;
    clip->pattern_id().audio_pattern_id = engine_pattern;
  }
}

}  // namespace

void MirrorWorkIntoEngine(Work& work) {
  const TempoMap& tempo = work.tempo_map();
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = work.GetTrackByIndex(index);
    if (const auto sing = std::dynamic_pointer_cast<SingTrack>(track)) {
      MirrorSingTrack(tempo, *sing);
    } else if (const auto audio = std::dynamic_pointer_cast<AudioTrack>(track)) {
      MirrorAudioTrack(tempo, *audio);
    }
  }
  ContextBridge::setProjectDuration(SongEndSeconds(work));
}

double SongEndSeconds(const Work& work) {
  int end = 0;
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<PatternTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    for (const auto& pattern : track->patterns()) {
      // The latest end is found in ticks and converted once. Patterns ending at 1920 and at 960 +
      // 480 = 1440 give 1920, whatever their order; a song without patterns gives tick 0.
      end = std::max(end, pattern->real_pos() + pattern->real_dur());
    }
  }
  return work.tempo_map().TickToSeconds(end);
}

}  // namespace cantiva::render
