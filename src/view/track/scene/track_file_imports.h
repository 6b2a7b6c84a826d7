#pragma once

#include <memory>

#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

// The file imports the track view offers from its menus and double clicks: each asks the user
// for a file and imports it at the tick onto the track, or onto a new track when none is given.
class TrackFileImports {
 public:
  virtual ~TrackFileImports() = default;

  virtual void ImportAudioForFileSelectDialog(const std::shared_ptr<const AudioTrack>& track,
                                              int tick) = 0;
  virtual void ImportMidiForFileSelectDialog(const std::shared_ptr<const SingTrack>& track,
                                             int tick) = 0;
};

}  // namespace cantiva
