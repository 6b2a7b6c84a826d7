#pragma once

#include <QObject>
#include <memory>

#include "works/bean/pattern/pattern.h"
#include "works/bean/track/track.h"

namespace cantiva {

class AudioPattern;
class SingPattern;
class Work;

// Puts a song into the audio engine and applies later changes of its tracks, patterns and
// master volume there: the one translation from the song to the engine, shared by the editor
// (AudioBridge) and the headless render. Positions go to the engine in seconds through the
// song's tempo map, volumes as gain factors (the song keeps decibels); the engine's ids are
// kept in the model objects (Track::audio_track_id, the pattern's PatternID). Every engine call
// goes through EngineCalls::instance().
//
// The thread that owns the song only (the user-interface thread in the editor). Needs no
// widgets and no event loop: what only the editor shows (an audio clip's state, its waveform)
// is reported by the two signals, emitted directly.
class SongEngineMirror : public QObject {
  Q_OBJECT

 public:
  // Every track and pattern of `work` with each track's mix, the notes' rap pitch, the master
  // volume and the solo and mute state.
  void MirrorWork(Work& work);

  void AddTrack(Work& work, const std::shared_ptr<Track>& track, bool apply_solo_mute);
  void RemoveTrack(const Work& work, const std::shared_ptr<Track>& track);
  void ModifyTrack(const std::shared_ptr<Track>& track);
  // The track's decibel volume, and for a singing track its singer's volume, as gains; its pan.
  void ModifyVolumeAndPan(const std::shared_ptr<Track>& track);
  // Singing tracks only.
  void ModifyReverbParams(const std::shared_ptr<Track>& track);
  // Preview of a reverb value while it is being edited; the song is not read.
  void ModifyReverbParams(int track_id, int type, float db);
  // Singing tracks only.
  void ModifyReverbOpen(const std::shared_ptr<Track>& track);
  void ModifyMasterVolume(const Work& work);
  // Any solo track mutes every track that is not solo; a solo track that is muted stays silent.
  void ModifySoloOrMute(const Work& work);

  void AddPattern(Work& work, const std::shared_ptr<Pattern>& pattern);
  // The pattern's range and mute; for an audio clip also its transposition and its seconds.
  void ModifyPattern(const Work& work, const std::shared_ptr<Pattern>& pattern);
  // Removes the pattern's engine counterpart and forgets its engine ids.
  void RemovePattern(const std::shared_ptr<Pattern>& pattern);

 signals:
  // An audio clip was found or not found (Pattern::init_data) while it was put into the engine.
  void AudioClipStateChanged(const std::shared_ptr<Pattern>& pattern);
  // An audio clip is in the engine under these ids, its range and mute applied.
  void AudioClipEntered(const std::shared_ptr<AudioPattern>& pattern, int track_id,
                        long pattern_id);

 private:
  void AddSingPattern(Work& work, const std::shared_ptr<SingPattern>& pattern, int track_id);
  void AddAudioPattern(const Work& work, const std::shared_ptr<AudioPattern>& pattern,
                       int track_id);
};

}  // namespace cantiva
