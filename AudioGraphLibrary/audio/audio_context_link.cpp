#include "audio/audio_context.h"

namespace audio {

HostLinkHook* AudioContext::hostLinkHook() const { return nullptr; }

}  // namespace audio
