#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// Track kinds, the same numbering as Track::type().
enum class TrackType : int32_t {
  kAudio = 0,
  kSing = 1,
};

// The mixer settings of a track head. Created as a shared pointer of its concrete class;
// its identity (id()) is unique among all tracks ever created in the process.
class Track {
 public:
  Track();
  virtual ~Track() = default;

  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  // 0 audio, 1 singing (TrackType).
  virtual int type() const = 0;
  // A deep copy (patterns and notes included) that keeps every identity, for copies of a
  // whole song that are saved.
  virtual std::shared_ptr<Track> Clone() const = 0;

  int64_t id() const { return id_; }
  TrackID track_id() const { return TrackID{id_}; }

  // The audio engine's id of the track's source node; -1 until the audio bridge sets it.
  int audio_track_id() const { return audio_track_id_; }
  void set_audio_track_id(int id) { audio_track_id_ = id; }
  float volume() const { return volume_; }
  void set_volume(float volume) { volume_ = volume; }
  float pan() const { return pan_; }
  void set_pan(float pan) { pan_ = pan; }
  bool mute() const { return mute_; }
  void set_mute(bool mute) { mute_ = mute; }
  bool solo() const { return solo_; }
  void set_solo(bool solo) { solo_ = solo; }
  QString name() const { return name_; }
  void set_name(const QString& name) { name_ = name; }
  // "#" followed by six hexadecimal digits.
  QString color() const { return color_; }
  void set_color(const QString& color) { color_ = color; }
  // The kind stored by the project reader; the system tells kinds apart by type().
  TrackType track_type() const { return track_type_; }
  void set_type(TrackType type) { track_type_ = type; }

 protected:
  // Copies every field of `other`, identity included.
  void CopyTrackFields(const Track& other);

 private:
  int64_t id_;
  int audio_track_id_ = -1;
  float volume_ = 0.7f;
  float pan_ = 0;
  bool mute_ = false;
  QString name_;
  bool solo_ = false;
  QString color_;
  TrackType track_type_ = TrackType::kAudio;
};

}  // namespace cantiva
