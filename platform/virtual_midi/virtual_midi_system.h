#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace virtual_midi {

// Set to "1" to make the virtual MIDI inputs the ones an audio engine lists and opens.
inline constexpr char kSelectEnvironmentVariable[] = "CANTIVA_VIRTUAL_MIDI";

struct DeviceInfo {
  std::string name;
  std::string identifier;
};

class VirtualMidiSystem;

// An opened virtual MIDI input: passes injected messages to its callback while started.
class VirtualMidiInput {
 public:
  ~VirtualMidiInput();
  VirtualMidiInput(const VirtualMidiInput&) = delete;
  VirtualMidiInput& operator=(const VirtualMidiInput&) = delete;

  void start();
  void stop();
  const std::string& identifier() const { return identifier_; }

 private:
  friend class VirtualMidiSystem;
  VirtualMidiInput(std::string identifier, juce::MidiInputCallback* callback);

  std::string identifier_;
  juce::MidiInputCallback* callback_;
};

// The process-wide bench of the virtual MIDI inputs: the device list, opening, and the
// injector that feeds raw bytes to whatever opened a device, as a real input's thread does.
class VirtualMidiSystem {
 public:
  static VirtualMidiSystem& instance();
  static bool selectedByEnvironment();

  // Two devices: "Virtual MIDI Keyboard 1" and "Virtual MIDI Keyboard 2".
  void reset();
  void setDevices(std::vector<DeviceInfo> devices);
  std::vector<DeviceInfo> devices() const;

  // An input for a listed identifier, closed until started; empty for an unknown one.
  std::unique_ptr<VirtualMidiInput> open(const std::string& identifier,
                                         juce::MidiInputCallback* callback);
  // How many inputs of that identifier are started.
  int startedCount(const std::string& identifier) const;

  // Delivers `bytes` as one message, on the calling thread, to every started input of the
  // identifier; false when none is started.
  bool inject(const std::string& identifier, const std::vector<std::uint8_t>& bytes);

 private:
  friend class VirtualMidiInput;
  VirtualMidiSystem();
  void setStarted(VirtualMidiInput* input, bool started);

  // Recursive: a receiver may open or close inputs while a message is delivered.
  mutable std::recursive_mutex mutex_;
  std::vector<DeviceInfo> devices_;
  std::vector<VirtualMidiInput*> started_;
};

}  // namespace virtual_midi
