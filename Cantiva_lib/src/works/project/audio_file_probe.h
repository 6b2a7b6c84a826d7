#pragma once

#include <string>

namespace cantiva {

// What the project files need of the audio engine: how long an audio file plays. The engine
// installs its decoder-backed probe at start-up; until then, and in tests that install a
// stand-in, the fallback probe knows no file and answers 0.0.
class AudioFileProbe {
 public:
  virtual ~AudioFileProbe() = default;

  // Seconds of the audio file at |path_utf8|, and its channel count into |channels| when
  // that is not null; 0.0 (channels untouched) when the file cannot be decoded.
  virtual double GetAudioFileDuration(const std::string& path_utf8, int* channels) const = 0;

  // The installed probe, or the fallback.
  static const AudioFileProbe& Current();
  // Installs |probe| (not owned; null restores the fallback) and returns the one it
  // replaces, so callers can put it back.
  static const AudioFileProbe* Install(const AudioFileProbe* probe);
};

}  // namespace cantiva
