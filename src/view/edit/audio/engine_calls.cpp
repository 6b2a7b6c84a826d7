/*
 * Passes each engine operation straight on to the static functions of ContextBridge, on the
 * calling thread and before returning. The class holds no state: tracks and patterns are addressed
 * only by the ids that callers pass in, and nothing here checks an id, a range or a gain. Singing
 * and audio tracks have separate calls for volume, panorama and patterns, so the caller must pick
 * the family that fits the track. Because the methods are virtual and reached through instance(),
 * a replacement object sees the same arguments that the engine would.
 */
#include "view/edit/audio/engine_calls.h"

#include <utility>

#include "audio/context_bridge.h"
#include "util/single_instance.h"

namespace cantiva {

EngineCalls* EngineCalls::instance() { return SingleInstance<EngineCalls>::Get(); }

int EngineCalls::AddTrack(audio::NodeType type) { return ContextBridge::addTrack(type); }

void EngineCalls::RemoveTrack(int track_id) { ContextBridge::removeTrack(track_id); }

// The gain is a linear factor, so decibels must be converted first: DecibelsToGain turns 0 dB into
// 1.0 and -20 dB into 0.1.
void EngineCalls::SetSingerUserVolume(int track_id, float gain) {
  ContextBridge::SetAISingerUserVolume(track_id, gain);
}

void EngineCalls::SetSingerSourceVolume(int track_id, float gain) {
  ContextBridge::SetAISingerSourceVolume(track_id, gain);
}

void EngineCalls::SetSingerPanorama(int track_id, float pan) {
  ContextBridge::setAISingerPanorama(track_id, pan);
}

void EngineCalls::SetAudioUserVolume(int track_id, float gain) {
  ContextBridge::setRawAudioUserVolume(track_id, gain);
}

void EngineCalls::SetAudioPanorama(int track_id, float pan) {
  ContextBridge::setRawAudioPanorama(track_id, pan);
}

// Unlike the volume setters, this one passes its level on in decibels, so it must not go through
// DecibelsToGain.
void EngineCalls::InitPresetReverb(int track_id, int type, float db) {
  ContextBridge::InitPresetReverbParams(track_id, type, db);
}

void EngineCalls::SetPresetReverbSwitch(int track_id, bool on) {
  ContextBridge::SetPresetReverbSwitch(track_id, on);
}

void EngineCalls::SetMasterVolume(float gain) { ContextBridge::setMasterVolume(gain); }

void EngineCalls::SetTrackMute(int track_id, bool mute) {
  ContextBridge::setTrackMute(track_id, mute);
}

long EngineCalls::AddSingPattern(int track_id, double real_start, double real_end,
                                 double play_start, double play_end) {
  // The result must be kept by the caller, since no id is stored here and the later range, mute,
  // curve and remove calls need one.
  return ContextBridge::addAISingerPattern(track_id, real_start, real_end, play_start, play_end);
}

void EngineCalls::SetSingPatternRange(int track_id, long pattern_id, double real_start,
                                      double real_end, double play_start, double play_end) {
  ContextBridge::setAISingerPatternRange(track_id, pattern_id, real_start, real_end, play_start,
                                         play_end);
}

void EngineCalls::MuteSingPattern(int track_id, long pattern_id, bool mute) {
  ContextBridge::MuteAISingerPattern(track_id, pattern_id, mute);
}

void EngineCalls::SetVolumeCurve(int track_id, long pattern_id, int offset,
                                 std::vector<float> gains) {
  // The curve is taken by value and moved on, so a caller that moves its vector in avoids copying
  // the samples at this step.
  ContextBridge::SetVolumeCurve(track_id, pattern_id, offset, std::move(gains));
}

void EngineCalls::RemoveSingPattern(int track_id, long pattern_id) {
  ContextBridge::removeAISingerPattern(track_id, pattern_id);
}

long EngineCalls::AddAudioPattern(int track_id, double real_start, double real_end,
                                  double play_start, double play_end, const std::string& path) {
  return ContextBridge::addRawAudioPattern(track_id, real_start, real_end, play_start, play_end,
                                           path);
}

void EngineCalls::SetAudioPatternRange(int track_id, long pattern_id, double real_start,
                                       double real_end, double play_start, double play_end) {
  // The last argument is fixed to true and is not exposed to callers; the singing counterpart has
  // no such argument.
  ContextBridge::setRawAudioPatternRange(track_id, pattern_id, real_start, real_end, play_start,
                                         play_end, true);
}

void EngineCalls::MuteAudioPattern(int track_id, long pattern_id, bool mute) {
  ContextBridge::MuteRawAudioPattern(track_id, pattern_id, mute);
}

void EngineCalls::SetAudioPatternPitch(int track_id, long pattern_id, float semitones) {
  ContextBridge::SetRawAudioPatternPitch(track_id, pattern_id, semitones);
}

void EngineCalls::RemoveAudioPattern(int track_id, long pattern_id) {
  ContextBridge::removeRawAudioPattern(track_id, pattern_id);
}

void EngineCalls::NoteOn(int track_id, int key) { ContextBridge::NoteOn(track_id, key); }

void EngineCalls::NoteOff(int track_id, int key) { ContextBridge::NoteOff(track_id, key); }

}  // namespace cantiva
