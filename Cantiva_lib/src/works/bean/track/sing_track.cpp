/*
 * Keeps one singer id for the track and passes it to its singing patterns. AdoptSingPattern does
 * the passing, both when AddPattern appends a pattern and when set_singer_id changes the singer.
 */
#include "works/bean/track/sing_track.h"

#include <utility>

#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

SingTrack::SingTrack() { set_type(TrackType::kSing); }

SingTrack::SingTrack(QString singer_id) : SingTrack() { singer_id_ = std::move(singer_id); }

SingTrack::SingTrack(const QString& color, QString singer_id) : SingTrack(std::move(singer_id)) {
  set_color(color);
}

std::shared_ptr<Track> SingTrack::Clone() const {
  auto copy = std::make_shared<SingTrack>();
  copy->CopyPatternTrackFields(*this);
  copy->singer_id_ = singer_id_;
  copy->reverb_open_ = reverb_open_;
  copy->reverb_type_ = reverb_type_;
  copy->reverb_db_ = reverb_db_;
  copy->rap_track_ = rap_track_;
  return copy;
}

void SingTrack::set_singer_id(const QString& singer_id) {
  // Stored before the loop because AdoptSingPattern reads the member, not the argument.
  singer_id_ = singer_id;
  for (const auto& pattern : patterns()) {
    if (pattern->type() == static_cast<int>(PatternType::kSing)) AdoptSingPattern(*pattern);
  }
}

void SingTrack::AdoptSingPattern(Pattern& pattern) {
  // The cast is unchecked, so callers must test for PatternType::kSing first.
  static_cast<SingPattern&>(pattern).set_singer_id(singer_id_);
}

}  // namespace cantiva
