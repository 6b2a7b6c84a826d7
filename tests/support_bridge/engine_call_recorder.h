#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "util/scoped_instance_override.h"
#include "view/edit/audio/engine_calls.h"

namespace cantiva::test {

// While alive, every engine call of the song mirror and every key the transport sounds is
// written down as one line and then made as usual. Engine ids are written as the order in which
// the engine handed them out ("t1", "p2"; "none" for -1), so that two runs on engines that count
// differently compare equal.
class EngineCallRecorder : public EngineCalls {
 public:
  const std::vector<std::string>& calls() const { return calls_; }

  int AddTrack(audio::NodeType type) override;
  void RemoveTrack(int track_id) override;
  void SetSingerUserVolume(int track_id, float gain) override;
  void SetSingerSourceVolume(int track_id, float gain) override;
  void SetSingerPanorama(int track_id, float pan) override;
  void SetAudioUserVolume(int track_id, float gain) override;
  void SetAudioPanorama(int track_id, float pan) override;
  void InitPresetReverb(int track_id, int type, float db) override;
  void SetPresetReverbSwitch(int track_id, bool on) override;
  void SetMasterVolume(float gain) override;
  void SetTrackMute(int track_id, bool mute) override;
  long AddSingPattern(int track_id, double real_start, double real_end, double play_start,
                      double play_end) override;
  void SetSingPatternRange(int track_id, long pattern_id, double real_start, double real_end,
                           double play_start, double play_end) override;
  void MuteSingPattern(int track_id, long pattern_id, bool mute) override;
  void SetVolumeCurve(int track_id, long pattern_id, int offset, std::vector<float> gains) override;
  void RemoveSingPattern(int track_id, long pattern_id) override;
  long AddAudioPattern(int track_id, double real_start, double real_end, double play_start,
                       double play_end, const std::string& path) override;
  void SetAudioPatternRange(int track_id, long pattern_id, double real_start, double real_end,
                            double play_start, double play_end) override;
  void MuteAudioPattern(int track_id, long pattern_id, bool mute) override;
  void SetAudioPatternPitch(int track_id, long pattern_id, float semitones) override;
  void RemoveAudioPattern(int track_id, long pattern_id) override;
  void NoteOn(int track_id, int key) override;
  void NoteOff(int track_id, int key) override;

  // The NoteOn and NoteOff calls alone, in order.
  std::vector<std::string> KeyCalls() const;

 private:
  std::string Track(int id);
  std::string Pattern(long id);
  template <typename... Values>
  void Record(const char* name, const Values&... values) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    calls_.push_back(line.str());
  }

  std::map<int, int> tracks_;
  std::map<long, int> patterns_;
  std::vector<std::string> calls_;
  ScopedInstanceOverride<EngineCalls> scoped_{this};
};

}  // namespace cantiva::test
