#include "view/edit/audio/audio_bridge.h"

#include "audio/context_bridge.h"
#include "util/single_instance.h"

namespace cantiva {

AudioBridge* AudioBridge::instance() { return SingleInstance<AudioBridge>::Get(); }

bool AudioBridge::CreateAudioSdk() const {
  if (!ContextBridge::create()) return false;
  if (!ContextBridge::start()) {
    ContextBridge::destroy();
    return false;
  }
  return true;
}

void AudioBridge::DestroyAudioSdk() {
  if (!ContextBridge::exist()) return;
  ContextBridge::stop();
  ContextBridge::destroy();
}

}  // namespace cantiva
