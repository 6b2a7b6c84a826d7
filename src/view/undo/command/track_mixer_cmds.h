#pragma once

#include "view/undo/command/track_value_cmd.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

// The track's volume in decibels; the history shows the new value.
class TrackVolumeCommand : public TrackValueCmd<float> {
 public:
  TrackVolumeCommand(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);
  void SetBefore(float volume) { before_ = volume; }
  void SetAfter(float volume);

 protected:
  void Apply(const float& volume) override;
};

// The track's pan (0 = centre); the history shows the new value.
class TrackPanCmd : public TrackValueCmd<float> {
 public:
  TrackPanCmd(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);
  void SetBefore(float pan) { before_ = pan; }
  void SetAfter(float pan);

 protected:
  void Apply(const float& pan) override;
};

struct SoloMute {
  bool solo = false;
  bool mute = false;
};

// The track's solo and mute flags. Every track's engine mute follows all the flags again, the
// track view is repainted and the piano roll told of the solo change.
class TrackSoloMuteCmd : public TrackValueCmd<SoloMute> {
 public:
  TrackSoloMuteCmd(std::shared_ptr<const Track> track, QUndoCommand* parent = nullptr);
  void SetBefore(bool solo, bool mute) { before_ = {solo, mute}; }
  void SetAfter(bool solo, bool mute);

 protected:
  void Apply(const SoloMute& flags) override;
};

struct ReverbSettings {
  bool on = false;
  int type = 0;
  float db = 0;
};

// A singing track's reverb: switch, preset (0 to 5) and wet level in decibels. A change of
// the switch only switches the engine's reverb; otherwise its parameters are applied again.
class TrackReverbCmd : public TrackValueCmd<ReverbSettings, SingTrack> {
 public:
  TrackReverbCmd(std::shared_ptr<const SingTrack> track, QUndoCommand* parent = nullptr);
  void SetBefore(bool on, int type, float db) { before_ = {on, type, db}; }
  void SetAfter(bool on, int type, float db) { after_ = {on, type, db}; }

 protected:
  void Apply(const ReverbSettings& reverb) override;
};

}  // namespace cantiva
