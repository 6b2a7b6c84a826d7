#pragma once

#include <QString>
#include <memory>

#include "works/bean/track/pattern_track.h"

namespace cantiva {

// A track whose patterns are all sung by one virtual singer, with its reverb settings
// and the rap flag.
class SingTrack : public PatternTrack {
 public:
  SingTrack();
  explicit SingTrack(QString singer_id);
  // The colour comes first.
  SingTrack(const QString& color, QString singer_id);

  int type() const override { return static_cast<int>(TrackType::kSing); }
  std::shared_ptr<Track> Clone() const override;

  const QString& singer_id() const { return singer_id_; }
  // Also sets the singer of every singing pattern of the track (marking each dirty).
  void set_singer_id(const QString& singer_id);

  bool reverb_is_open() const { return reverb_open_; }
  void set_reverb_open(bool open) { reverb_open_ = open; }
  // Reverb preset 0 to 5.
  int reverb_type() const { return reverb_type_; }
  void set_reverb_type(int type) { reverb_type_ = type; }
  // Wet level in dB.
  float reverb_db() const { return reverb_db_; }
  void set_reverb_db(float db) { reverb_db_ = db; }
  bool is_rap_track() const { return rap_track_; }
  void set_rap_track(bool rap) { rap_track_ = rap; }

 protected:
  void AdoptSingPattern(Pattern& pattern) override;

 private:
  QString singer_id_;
  bool reverb_open_ = false;
  int reverb_type_ = 0;
  float reverb_db_ = -18.0f;
  bool rap_track_ = false;
};

}  // namespace cantiva
