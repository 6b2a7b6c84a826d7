/*
 * Fills the list of device types that JUCE chooses from, with an optional virtual entry.
 */
#include "audio/engine_device_manager.h"

#include "virtual_audio/virtual_audio_device.h"
#include "virtual_audio/virtual_audio_system.h"

namespace audio {

void EngineDeviceManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) {
  if (virtual_audio::VirtualAudioSystem::selectedByEnvironment()) {
    // The array owns the type and deletes it.
    types.add(new virtual_audio::VirtualAudioDeviceType());
  }
  juce::AudioDeviceManager::createAudioDeviceTypes(types);
}

}  // namespace audio
