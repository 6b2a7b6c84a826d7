#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace audio {

// An opened MIDI input; closing it (destroying the object) stops its messages.
class MidiInputPort {
 public:
  virtual ~MidiInputPort() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
};

// Where the engine's MIDI inputs come from: the system's devices through JUCE, or the
// virtual stand-in when the environment selects it. Both deliver every message to the
// callback they were opened with, on their input thread.
class MidiInputs {
 public:
  virtual ~MidiInputs() = default;
  virtual juce::Array<juce::MidiDeviceInfo> availableDevices() = 0;
  // An input for the identifier, not yet started; empty when it cannot be opened.
  virtual std::unique_ptr<MidiInputPort> open(const juce::String& identifier,
                                              juce::MidiInputCallback* callback) = 0;

  // The stand-in when the environment selects it, the system's inputs otherwise.
  static std::unique_ptr<MidiInputs> forThisMachine();
};

// One MIDI input device of the engine's list; destroying the entry closes its device.
class MidiDeviceListEntry : public juce::ReferenceCountedObject {
 public:
  using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

  explicit MidiDeviceListEntry(juce::MidiDeviceInfo info) : deviceInfo(std::move(info)) {}

  juce::MidiDeviceInfo deviceInfo;
  std::unique_ptr<MidiInputPort> inDevice;
};

}  // namespace audio
