#pragma once

#include <string>

#include "works/project/installable_service.h"

namespace cantiva {

// What the project files need of the audio engine: how long an audio file plays. The engine
// installs its decoder-backed probe at start-up (AudioFileProbes::Install); until then the
// fallback knows no file and answers 0.0.
class AudioFileProbe {
 public:
  virtual ~AudioFileProbe() = default;

  // Seconds of the audio file at |path_utf8|, and its channel count into |channels| when
  // that is not null; 0.0 (channels untouched) when the file cannot be decoded.
  virtual double GetAudioFileDuration(const std::string& path_utf8, int* channels) const = 0;
};

class SilentAudioFileProbe : public AudioFileProbe {
 public:
  double GetAudioFileDuration(const std::string&, int*) const override { return 0.0; }
};

using AudioFileProbes = InstallableService<AudioFileProbe, SilentAudioFileProbe>;

}  // namespace cantiva
