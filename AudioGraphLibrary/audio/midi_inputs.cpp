/*
 * Supplies the application's MIDI inputs from one of two sources behind a common pair of
 * interfaces. The factory at the end picks the source, whose object then lists devices and opens
 * one by identifier. Each opened input is wrapped in a port that owns it and forwards start and
 * stop, so a caller lists, opens and then starts.
 */
#include "audio/midi_inputs.h"

#include "virtual_midi/virtual_midi_system.h"

namespace audio {

namespace {

class SystemMidiPort : public MidiInputPort {
 public:
  explicit SystemMidiPort(std::unique_ptr<juce::MidiInput> input) : input_(std::move(input)) {}
  // Stops delivery before the member is destroyed. input_ is used unchecked, so the port must be
  // built with a non-null input.
  ~SystemMidiPort() override { input_->stop(); }
  void start() override { input_->start(); }
  void stop() override { input_->stop(); }

 private:
  std::unique_ptr<juce::MidiInput> input_;
};

class SystemMidiInputs : public MidiInputs {
 public:
  juce::Array<juce::MidiDeviceInfo> availableDevices() override {
    return juce::MidiInput::getAvailableDevices();
  }
  std::unique_ptr<MidiInputPort> open(const juce::String& identifier,
                                      juce::MidiInputCallback* callback) override {
    auto input = juce::MidiInput::openDevice(identifier, callback);
    // A failed open has to end here, because the port calls its input without testing it.
    if (input == nullptr) return nullptr;
    return std::make_unique<SystemMidiPort>(std::move(input));
  }
};

class VirtualMidiPort : public MidiInputPort {
 public:
  explicit VirtualMidiPort(std::unique_ptr<virtual_midi::VirtualMidiInput> input)
      : input_(std::move(input)) {}
  void start() override { input_->start(); }
  void stop() override { input_->stop(); }

 private:
  std::unique_ptr<virtual_midi::VirtualMidiInput> input_;
};

class VirtualMidiInputs : public MidiInputs {
 public:
  juce::Array<juce::MidiDeviceInfo> availableDevices() override {
    juce::Array<juce::MidiDeviceInfo> devices;
    for (const auto& device : virtual_midi::VirtualMidiSystem::instance().devices()) {
      // The name comes first, then the identifier. Both are decoded as UTF-8, and open converts
      // back with toStdString, which also yields UTF-8, so a listed identifier survives the round
      // trip.
      devices.add({juce::String::fromUTF8(device.name.c_str()),
                   juce::String::fromUTF8(device.identifier.c_str())});
    }
    return devices;
  }
  std::unique_ptr<MidiInputPort> open(const juce::String& identifier,
                                      juce::MidiInputCallback* callback) override {
    auto input =
        virtual_midi::VirtualMidiSystem::instance().open(identifier.toStdString(), callback);
    if (input == nullptr) return nullptr;
    return std::make_unique<VirtualMidiPort>(std::move(input));
  }
};

}  // namespace

std::unique_ptr<MidiInputs> MidiInputs::forThisMachine() {
  if (virtual_midi::VirtualMidiSystem::selectedByEnvironment()) {
    return std::make_unique<VirtualMidiInputs>();
  }
  return std::make_unique<SystemMidiInputs>();
}

}  // namespace audio
