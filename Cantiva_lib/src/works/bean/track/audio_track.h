#pragma once

#include <memory>

#include "works/bean/track/pattern_track.h"

namespace cantiva {

// A track of audio patterns; new audio tracks are coloured "#50B9FA".
class AudioTrack : public PatternTrack {
 public:
  AudioTrack();

  int type() const override { return static_cast<int>(TrackType::kAudio); }
  std::shared_ptr<Track> Clone() const override;
};

}  // namespace cantiva
