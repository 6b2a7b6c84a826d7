/*
 * Keeps the process-wide audio probe in an atomic pointer, so Install can swap it while other
 * threads call Current; a replaced probe must outlive readers that still hold a reference to it.
 */
#include "works/project/audio_file_probe.h"

#include <atomic>

namespace cantiva {

namespace {

class SilentAudioFileProbe : public AudioFileProbe {
 public:
  double GetAudioFileDuration(const std::string&, int*) const override { return 0.0; }
};

std::atomic<const AudioFileProbe*> installed_probe{nullptr};

}  // namespace

const AudioFileProbe& AudioFileProbe::Current() {
  static const SilentAudioFileProbe silent;
  const AudioFileProbe* probe = installed_probe.load(std::memory_order_acquire);
  return probe != nullptr ? *probe : silent;
}

const AudioFileProbe* AudioFileProbe::Install(const AudioFileProbe* probe) {
  return installed_probe.exchange(probe, std::memory_order_acq_rel);
}

}  // namespace cantiva
