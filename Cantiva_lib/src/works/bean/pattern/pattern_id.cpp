/*
 * Compares and prints the identity keys of tracks and patterns. Equality looks at more fields than
 * the header's ordering: two keys for pattern 7 on different tracks are unequal, yet neither sorts
 * first, so an ordered map treats them as one key.
 */
#include "works/bean/pattern/pattern_id.h"

#include <glog/logging.h>

namespace cantiva {

std::ostream& operator<<(std::ostream& out, const TrackID& id) { return out << id.track_ptr_id; }

PatternID::PatternID(int64_t pattern_ptr_id) : pattern_ptr_id(pattern_ptr_id) {
  LOG(INFO) << "PatternID"
            << ", pattern_ptr_id " << pattern_ptr_id;
}

bool PatternID::operator==(const PatternID& other) const {
  return pattern_ptr_id == other.pattern_ptr_id && audio_pattern_id == other.audio_pattern_id &&
         track_id == other.track_id;
}

std::ostream& operator<<(std::ostream& out, const PatternID& id) {
  return out << "Track id " << id.track_id << ", pattern id " << id.pattern_ptr_id
             << "Audio track id " << id.audio_track_id << ", audio pattern id "
             << id.audio_pattern_id;
}

}  // namespace cantiva
