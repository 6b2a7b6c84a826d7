#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace audio {

// The engine's device manager: JUCE's own device types (ALSA on this system), with the
// virtual output devices placed first when the environment selects them, so they are the
// ones opened by default while the real ones stay available.
class EngineDeviceManager : public juce::AudioDeviceManager {
 protected:
  void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};

}  // namespace audio
