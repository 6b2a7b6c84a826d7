/*
 * Sets the type and colour of new audio tracks and clones them with their patterns.
 */
#include "works/bean/track/audio_track.h"

namespace cantiva {

AudioTrack::AudioTrack() {
  set_type(TrackType::kAudio);
  set_color(QStringLiteral("#50B9FA"));
}

std::shared_ptr<Track> AudioTrack::Clone() const {
  auto copy = std::make_shared<AudioTrack>();
  copy->CopyPatternTrackFields(*this);
  return copy;
}

}  // namespace cantiva
