#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "models/rendering/work_rendering_event.h"
#include "view/edit/audio/freed_memory_return.h"
#include "view/edit/audio/song_engine_mirror.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/track.h"

namespace cantiva {

class AudioPattern;
struct SongChange;
class UiTimer;
class Work;

// Keeps the audio engine in step with the current song: creates and destroys the engine,
// mirrors every track and pattern of an opened work into it and follows each later edit of a
// track, a pattern, the tempo list or the master volume that the song's edits report
// (SongEdits::Changed). The song-to-engine translation is SongEngineMirror's, shared with the
// headless render; this class adds what the editor needs around it (a newly opened work, which
// SongOpening prepares and then announces, waveforms, the follow-ups of a tempo change).
//
// User-interface thread only. Work done elsewhere (waveforms on the global thread pool, the
// engine's sample-rate report on its message thread) hands its result back to this thread
// before it touches the song. Every operation reads the current work of UserWorkCenter and
// does nothing without one.
class AudioBridge : public QObject {
  Q_OBJECT

 public:
  // Milliseconds between the engine mirror of an opened work and its parameter request.
  static constexpr int kParamsRequestDelayMs = 100;

  static AudioBridge* instance();

  // Installs the sample-rate handler of the engine.
  AudioBridge();
  ~AudioBridge() override;

  // Creates and starts the engine and applies the limiter preference (the piano samples load
  // with the first editor window); false when the engine cannot be created or started (a half-made
  // engine is destroyed again). True at once when the engine exists.
  bool CreateAudioSdk() const;
  // Stops and destroys the engine when it exists.
  void DestroyAudioSdk();
  // Empties the sample-rate handler (program exit).
  void Release();

  void AddTrack(const std::shared_ptr<Track>& track, bool apply_solo_mute);
  void RemoveTrack(const std::shared_ptr<Track>& track);
  void ModifyTrack(const std::shared_ptr<Track>& track);
  void ModifyVolumeAndPan(const std::shared_ptr<Track>& track);
  // Singing tracks only.
  void ModifyReverbParams(const std::shared_ptr<Track>& track);
  // Preview of a reverb value while it is being edited; the song is not read.
  void ModifyReverbParams(int track_id, int type, float db);
  // Singing tracks only.
  void ModifyReverbOpen(const std::shared_ptr<Track>& track);
  void ModifyMasterVolume();
  // Any solo track mutes every track that is not solo; a solo track that is muted stays silent.
  void ModifySoloOrMute();

  void AddPattern(const std::shared_ptr<Pattern>& pattern);
  void ModifyPattern(const std::shared_ptr<Pattern>& pattern);
  // Sends the volume curve's ticks first .. first + count (BuildVolumeCurveGains) to the
  // engine's counterpart of the singing pattern.
  void ModifyVolumeCurve(const std::shared_ptr<const SingPattern>& pattern, int first, int count);
  // Removes the pattern's engine counterpart and forgets its engine ids.
  void RemovePattern(const std::shared_ptr<Pattern>& pattern);
  // After a tempo edit: singing patterns keep their ticks (and are synthesized again), audio
  // patterns keep their seconds and take new ticks; then ApplyTempoChange().
  void ModifyAllPatternForTempoChanged();
  // After the song's patterns followed a tempo edit: the singing patterns' engine ranges, and
  // SnModifyPatternToExpand for each audio pattern's new end.
  void ApplyTempoChange();

  int master_track_id() const;
  // Seconds; 0 when the file cannot be opened.
  double GetAudioFileDuration(const QString& path) const;
  // Previews one piano key.
  void PlayPitch(int key);
  // The hand-back of the memory a closed work freed, which each newly opened work requests.
  const FreedMemoryReturn& freed_memory() const { return freed_memory_; }

 signals:
  // An audio pattern's engine state or waveform changed.
  void RefreshAudioPatternResult(const std::shared_ptr<Pattern>& pattern);
  // An audio pattern now ends at this tick after a tempo change.
  void SnModifyPatternToExpand(int tick);

 private:
  // First half of putting a newly opened work into the engine (SongOpening::Opened): a release
  // request to the rendering pipeline; the second half runs on its "released" answer.
  void InitCurWorks();
  void StartInitWorks(const WorkRenderingResponseEvent& event);
  // The current work for the bridge's own writes: the engine ids, rap pitches and validity codes
  // it gives the song as it mirrors it into the engine, and the patterns following a tempo edit.
  static std::shared_ptr<Work> EditableWork();
  void StartWaveformJob(const std::shared_ptr<AudioPattern>& pattern, int track_id,
                        long pattern_id);
  void MarkSingPatternsDirty();
  void FollowSongChange(const SongChange& change);

  SongEngineMirror mirror_;
  UiTimer* params_request_timer_;
  FreedMemoryReturn freed_memory_;
};

}  // namespace cantiva
