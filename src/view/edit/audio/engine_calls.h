#pragma once

#include <string>
#include <vector>

#include "audio/node_type.h"

namespace cantiva {

// The engine operations that put a song into the audio engine, and the keys it sounds live,
// forwarded unchanged to ContextBridge. Every call of the song mirror and of the transport's
// keys goes through instance(), so that a test can put a recording stand-in in its place
// (ScopedInstanceOverride), compare what the editor and a headless render hand to the engine,
// and count the notes a key sends.
class EngineCalls {
 public:
  static EngineCalls* instance();

  virtual ~EngineCalls() = default;

  virtual int AddTrack(audio::NodeType type);
  virtual void RemoveTrack(int track_id);
  virtual void SetSingerUserVolume(int track_id, float gain);
  virtual void SetSingerSourceVolume(int track_id, float gain);
  virtual void SetSingerPanorama(int track_id, float pan);
  virtual void SetAudioUserVolume(int track_id, float gain);
  virtual void SetAudioPanorama(int track_id, float pan);
  virtual void InitPresetReverb(int track_id, int type, float db);
  virtual void SetPresetReverbSwitch(int track_id, bool on);
  virtual void SetMasterVolume(float gain);
  virtual void SetTrackMute(int track_id, bool mute);

  virtual long AddSingPattern(int track_id, double real_start, double real_end, double play_start,
                              double play_end);
  virtual void SetSingPatternRange(int track_id, long pattern_id, double real_start,
                                   double real_end, double play_start, double play_end);
  virtual void MuteSingPattern(int track_id, long pattern_id, bool mute);
  virtual void SetVolumeCurve(int track_id, long pattern_id, int offset, std::vector<float> gains);
  virtual void RemoveSingPattern(int track_id, long pattern_id);

  virtual long AddAudioPattern(int track_id, double real_start, double real_end, double play_start,
                               double play_end, const std::string& path);
  virtual void SetAudioPatternRange(int track_id, long pattern_id, double real_start,
                                    double real_end, double play_start, double play_end);
  virtual void MuteAudioPattern(int track_id, long pattern_id, bool mute);
  virtual void SetAudioPatternPitch(int track_id, long pattern_id, float semitones);
  virtual void RemoveAudioPattern(int track_id, long pattern_id);

  // A key starts or stops sounding on a singing track (-1: the piano preview).
  virtual void NoteOn(int track_id, int key);
  virtual void NoteOff(int track_id, int key);
};

}  // namespace cantiva
