/*
 * Wraps each overridden engine call so that it leaves one text line in calls_ and is then carried
 * out by the EngineCalls base. Calls that create a track or pattern are the exception: they run
 * first, because the line includes the ID they return. Ordinal replaces engine IDs by small
 * numbers kept in two maps, which makes the lines comparable between runs.
 */
#include "engine_call_recorder.h"

#include <utility>

namespace cantiva::test {

namespace {

// IDs 7, 9, 7 give t1, t2, t1: the map size is read before the insertion, and a known ID keeps its
// stored number. Numbers are given at first sight, whichever call mentions the ID. A failed ID of
// -1 is answered before the map is touched and so uses up no number.
template <typename Id>
std::string Ordinal(std::map<Id, int>& seen, Id id, const char* prefix) {
  if (id == -1) return "none";
  const auto [at, added] = seen.try_emplace(id, static_cast<int>(seen.size()) + 1);
  return prefix + std::to_string(at->second);
}

}  // namespace

std::string EngineCallRecorder::Track(int id) { return Ordinal(tracks_, id, "t"); }

// Singing and audio patterns of all tracks share this one count, so p1 may be a singing pattern
// and p2 an audio one.
std::string EngineCallRecorder::Pattern(long id) { return Ordinal(patterns_, id, "p"); }

int EngineCallRecorder::AddTrack(audio::NodeType type) {
  const int id = EngineCalls::AddTrack(type);
  // The node type is written as its integer value, which a stream can print even for a scoped
  // enumeration.
  Record("AddTrack", static_cast<int>(type), Track(id));
  return id;
}

// The map entry stays after removal, so the numbers of later tracks do not shift. An engine that
// reused the ID would get the old number back.
void EngineCallRecorder::RemoveTrack(int track_id) {
  Record("RemoveTrack", Track(track_id));
  EngineCalls::RemoveTrack(track_id);
}

void EngineCallRecorder::SetSingerUserVolume(int track_id, float gain) {
  // Floats are printed with the stream's default six significant digits, so 0.12345678 is written
  // as 0.123457 and smaller differences do not show in a comparison.
  Record("SetSingerUserVolume", Track(track_id), gain);
  EngineCalls::SetSingerUserVolume(track_id, gain);
}

void EngineCallRecorder::SetSingerSourceVolume(int track_id, float gain) {
  Record("SetSingerSourceVolume", Track(track_id), gain);
  EngineCalls::SetSingerSourceVolume(track_id, gain);
}

void EngineCallRecorder::SetSingerPanorama(int track_id, float pan) {
  Record("SetSingerPanorama", Track(track_id), pan);
  EngineCalls::SetSingerPanorama(track_id, pan);
}

void EngineCallRecorder::SetAudioUserVolume(int track_id, float gain) {
  Record("SetAudioUserVolume", Track(track_id), gain);
  EngineCalls::SetAudioUserVolume(track_id, gain);
}

void EngineCallRecorder::SetAudioPanorama(int track_id, float pan) {
  Record("SetAudioPanorama", Track(track_id), pan);
  EngineCalls::SetAudioPanorama(track_id, pan);
}

void EngineCallRecorder::InitPresetReverb(int track_id, int type, float db) {
  Record("InitPresetReverb", Track(track_id), type, db);
  EngineCalls::InitPresetReverb(track_id, type, db);
}

void EngineCallRecorder::SetPresetReverbSwitch(int track_id, bool on) {
  // Flags appear as 1 or 0, for example "SetPresetReverbSwitch t1 1".
  Record("SetPresetReverbSwitch", Track(track_id), on);
  EngineCalls::SetPresetReverbSwitch(track_id, on);
}

void EngineCallRecorder::SetMasterVolume(float gain) {
  Record("SetMasterVolume", gain);
  EngineCalls::SetMasterVolume(gain);
}

void EngineCallRecorder::SetTrackMute(int track_id, bool mute) {
  Record("SetTrackMute", Track(track_id), mute);
  EngineCalls::SetTrackMute(track_id, mute);
}

long EngineCallRecorder::AddSingPattern(int track_id, double real_start, double real_end,
                                        double play_start, double play_end) {
  const long id = EngineCalls::AddSingPattern(track_id, real_start, real_end, play_start, play_end);
  // The new pattern comes last, after the arguments, as in "AddSingPattern t1 0 4 0 4 p1"; a
  // refused one ends in "none".
  Record("AddSingPattern", Track(track_id), real_start, real_end, play_start, play_end,
         Pattern(id));
  return id;
}

void EngineCallRecorder::SetSingPatternRange(int track_id, long pattern_id, double real_start,
                                             double real_end, double play_start, double play_end) {
  // The order in which the arguments are evaluated does not matter, because track and pattern
  // numbers come from separate maps.
  Record("SetSingPatternRange", Track(track_id), Pattern(pattern_id), real_start, real_end,
         play_start, play_end);
  EngineCalls::SetSingPatternRange(track_id, pattern_id, real_start, real_end, play_start,
                                   play_end);
}

void EngineCallRecorder::MuteSingPattern(int track_id, long pattern_id, bool mute) {
  Record("MuteSingPattern", Track(track_id), Pattern(pattern_id), mute);
  EngineCalls::MuteSingPattern(track_id, pattern_id, mute);
}

void EngineCallRecorder::SetVolumeCurve(int track_id, long pattern_id, int offset,
                                        std::vector<float> gains) {
  // The curve is flattened to one field, so gains 0.5 and 1 become "0.5,1,". This must happen
  // before the vector is moved into the engine call below.
  std::ostringstream values;
  for (float gain : gains) values << gain << ',';
  Record("SetVolumeCurve", Track(track_id), Pattern(pattern_id), offset, values.str());
  EngineCalls::SetVolumeCurve(track_id, pattern_id, offset, std::move(gains));
}

void EngineCallRecorder::RemoveSingPattern(int track_id, long pattern_id) {
  Record("RemoveSingPattern", Track(track_id), Pattern(pattern_id));
  EngineCalls::RemoveSingPattern(track_id, pattern_id);
}

long EngineCallRecorder::AddAudioPattern(int track_id, double real_start, double real_end,
                                         double play_start, double play_end,
                                         const std::string& path) {
  const long id =
      EngineCalls::AddAudioPattern(track_id, real_start, real_end, play_start, play_end, path);
  // The path is written as given, so runs compare equal only if they use the same path.
  Record("AddAudioPattern", Track(track_id), real_start, real_end, play_start, play_end, path,
         Pattern(id));
  return id;
}

void EngineCallRecorder::SetAudioPatternRange(int track_id, long pattern_id, double real_start,
                                              double real_end, double play_start, double play_end) {
  Record("SetAudioPatternRange", Track(track_id), Pattern(pattern_id), real_start, real_end,
         play_start, play_end);
  EngineCalls::SetAudioPatternRange(track_id, pattern_id, real_start, real_end, play_start,
                                    play_end);
}

void EngineCallRecorder::MuteAudioPattern(int track_id, long pattern_id, bool mute) {
  Record("MuteAudioPattern", Track(track_id), Pattern(pattern_id), mute);
  EngineCalls::MuteAudioPattern(track_id, pattern_id, mute);
}

void EngineCallRecorder::SetAudioPatternPitch(int track_id, long pattern_id, float semitones) {
  Record("SetAudioPatternPitch", Track(track_id), Pattern(pattern_id), semitones);
  EngineCalls::SetAudioPatternPitch(track_id, pattern_id, semitones);
}

void EngineCallRecorder::RemoveAudioPattern(int track_id, long pattern_id) {
  Record("RemoveAudioPattern", Track(track_id), Pattern(pattern_id));
  EngineCalls::RemoveAudioPattern(track_id, pattern_id);
}

void EngineCallRecorder::NoteOn(int track_id, int key) {
  Record("NoteOn", Track(track_id), key);
  EngineCalls::NoteOn(track_id, key);
}

void EngineCallRecorder::NoteOff(int track_id, int key) {
  Record("NoteOff", Track(track_id), key);
  EngineCalls::NoteOff(track_id, key);
}

std::vector<std::string> EngineCallRecorder::KeyCalls() const {
  std::vector<std::string> keys;
  for (const std::string& call : calls_) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test. The trailing space demands the whole call name.
    if (call.rfind("NoteOn ", 0) == 0 || call.rfind("NoteOff ", 0) == 0) keys.push_back(call);
  }
  return keys;
}

}  // namespace cantiva::test
