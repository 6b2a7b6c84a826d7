/*
 * Gives each new track a fresh id and lets a subclass overwrite it with another track's fields, so
 * a clone keeps its identity.
 */
#include "works/bean/track/track.h"

#include "works/bean/work_object_id.h"

namespace cantiva {

Track::Track() : id_(NextObjectId()) {}

void Track::CopyTrackFields(const Track& other) {
  id_ = other.id_;
  audio_track_id_ = other.audio_track_id_;
  volume_ = other.volume_;
  pan_ = other.pan_;
  mute_ = other.mute_;
  name_ = other.name_;
  solo_ = other.solo_;
  color_ = other.color_;
  track_type_ = other.track_type_;
}

}  // namespace cantiva
