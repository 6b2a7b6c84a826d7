/*
 * Passes mixing and playback settings on to the nodes that carry them out. Track settings find
 * their node by track kind, id and position in the chain, and a negative id or an unknown track
 * changes nothing. Master volume, limiter, metronome and piano are single nodes shared by the
 * whole context and need no lookup. The metronome takes its position from the limiter's clock
 * whenever it is started.
 */
#include <glog/logging.h>

#include <cstdio>
#include <sstream>

#include "audio/AISingerNode.h"
#include "audio/MetronomeNode.h"
#include "audio/audio_context.h"
#include "audio/gain_node.h"
#include "audio/panorama_node.h"
#include "audio/peak_limiter_node.h"
#include "audio/piano_node.h"
#include "audio/preset_reverb_node.h"

namespace audio {

namespace {

// Positions of the nodes in the track chains: singing [source, reverb, panorama], audio
// [source, panorama].
constexpr size_t kSingingPanorama = 2;
constexpr size_t kAudioPanorama = 1;

}  // namespace

// Acts on the source at the head of the chain, before reverb and panorama. setAISingerUserVolume
// sets a separate gain on the panorama node at its end, so neither call overwrites the other.
void AudioContext::setAISingerSourceVolume(int id, float gain) {
  LOG(INFO) << "Track ID " << id << ", volume " << gain;
  if (id < 0) return;
  if (auto source = tracks.find<AISingerNode>(kAISingerNodeType, id)) source->setSourceVolume(gain);
}

void AudioContext::setAISingerUserVolume(int id, float gain) {
  LOG(INFO) << "Node id " << id << ", volume " << gain;
  if (id < 0) return;
  if (auto panorama = tracks.find<PanoramaNode>(kAISingerNodeType, id, kSingingPanorama)) {
    panorama->setVolume(gain);
  } else {
    LOG(ERROR) << "Could not found node " << id;
  }
}

void AudioContext::setRawAudioUserVolume(int id, float gain) {
  LOG(INFO) << "setRawAudioUserVolume"
            << ", track ID " << id << ", volume " << gain;
  if (id < 0) return;
  if (auto panorama = tracks.find<PanoramaNode>(kRawAudioNodeType, id, kAudioPanorama)) {
    panorama->setVolume(gain);
  } else {
    LOG(ERROR) << "Could not found track " << id;
  }
}

void AudioContext::setMasterVolume(float gain) {
  LOG(INFO) << "setMasterVolume"
            << ", volume " << gain;
  masterVolume->setVolume(gain);
}

// The caller need not know the track's kind: singing tracks are searched first, then audio tracks,
// whose panorama sits at position 1 instead of 2.
void AudioContext::setTrackMute(int id, bool mute) {
  LOG(INFO) << "setTrackMute"
            << ", track ID " << id << ", mute " << mute;
  if (id < 0) return;
  if (auto panorama = tracks.find<PanoramaNode>(kAISingerNodeType, id, kSingingPanorama)) {
    panorama->setMute(mute);
  } else if (auto clips = tracks.find<PanoramaNode>(kRawAudioNodeType, id, kAudioPanorama)) {
    clips->setMute(mute);
  } else {
    LOG(INFO) << "Could not found track";
  }
}

void AudioContext::setAISingerPanorama(int id, float pan) {
  if (id < 0) return;
  if (auto panorama = tracks.find<PanoramaNode>(kAISingerNodeType, id, kSingingPanorama)) {
    panorama->setPanorama(pan);
  } else {
    LOG(INFO) << "Could not find track " << id;
  }
}

void AudioContext::setRawAudioPanorama(int id, float pan) {
  LOG(INFO) << "setRawAudioPanorama"
            << ", track " << id << ", pan " << pan;
  if (id < 0) return;
  if (auto panorama = tracks.find<PanoramaNode>(kRawAudioNodeType, id, kAudioPanorama)) {
    panorama->setPanorama(pan);
  } else {
    LOG(ERROR) << "Could not find track " << id;
  }
}

// The reverb calls search singing tracks alone, because an audio chain has no reverb. The id of an
// audio track therefore ends in the log line.
void AudioContext::SetPresetReverbSwitch(int id, bool on) {
  LOG(INFO) << "SetPresetReverbSwitch"
            << ", track " << id << ", on " << on;
  if (id < 0) return;
  if (auto reverb =
          tracks.find<PresetReverbNode>(kAISingerNodeType, id, PresetReverbNode::kChainPosition)) {
    reverb->SetSwitch(on);
  } else {
    LOG(INFO) << "Could not found node " << id;
  }
}

// Hands over type and level together, while SetPresetReverbRatio passes a level alone.
void AudioContext::InitPresetReverbParams(int id, int type, float db) {
  LOG(INFO) << "track_id " << id << ", type " << type << ", db " << db;
  if (id < 0) return;
  if (auto reverb =
          tracks.find<PresetReverbNode>(kAISingerNodeType, id, PresetReverbNode::kChainPosition)) {
    reverb->InitParams(type, db);
  } else {
    LOG(INFO) << "Could not found node " << id;
  }
}

void AudioContext::SetPresetReverbRatio(int id, float db) {
  LOG(INFO) << "track_id " << id << ", db " << db;
  if (id < 0) return;
  if (auto reverb =
          tracks.find<PresetReverbNode>(kAISingerNodeType, id, PresetReverbNode::kChainPosition)) {
    reverb->SetRatio(db);
  } else {
    LOG(INFO) << "Could not found node " << id;
  }
}

void AudioContext::PeakLimiterSwitch(bool on) { limiter->Switch(on); }

// Takes over the caller's list. It is written to the log first, because after the move into the
// metronome its contents can no longer be relied on.
void AudioContext::SetSongTempos(std::vector<std::pair<double, double>>&& tempos) {
  std::ostringstream line;
  line << "SetSongTempos"
       << ": ";
  // A pair (0, 120) is printed as [0.000000, 120.000000]. snprintf never writes past the buffer
  // and cuts longer text short.
  char entry[96];
  for (size_t i = 0; i < tempos.size(); ++i) {
    std::snprintf(entry, sizeof entry, "[%.6f, %.6f]", tempos[i].first, tempos[i].second);
    line << (i == 0 ? "" : ", ") << entry;
  }
  LOG(INFO) << line.str();
  metronome->SetSongTempos(std::move(tempos));
}

void AudioContext::SetSongBeats(std::vector<std::tuple<double, int, int>>&& signatures) {
  metronome->SetSongBeats(std::move(signatures));
}

// The metronome is placed at the master clock's time before it is switched on, so it does not
// begin from an old position. Anything that moves the clock must therefore come first, as in
// resumeAfterExport, which seeks and then calls this.
void AudioContext::startMetronome() {
  LOG(INFO) << "startMetronome";
  metronome->seek(limiter->getCurrentTime());
  metronome->set_on();
}

// An export calls this after startBeat to keep clicks out of the render. beginExport has noted by
// then whether the metronome was on, so that it can be started again afterwards.
void AudioContext::stopMetronome() {
  LOG(INFO) << "stopMetronome";
  metronome->set_off();
}

bool AudioContext::LoadPitch(std::vector<unsigned char>&& encoded, int key) {
  return piano->LoadPitch(std::move(encoded), key);
}

void AudioContext::PlayPitch(int key) { piano->PlayPitch(key); }

void AudioContext::Tap(int key, bool on) { piano->Tap(key, on); }

}  // namespace audio
