/*
 * Simulates MIDI keyboards in memory. open hands out an input for a listed identifier, but
 * messages reach its callback only after start has put it into started_; inject then delivers raw
 * bytes to the started inputs with that identifier. started_ holds plain pointers, so an input
 * takes itself out when it is destroyed.
 */
#include "virtual_midi/virtual_midi_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace virtual_midi {

VirtualMidiInput::VirtualMidiInput(std::string identifier, juce::MidiInputCallback* callback)
    : identifier_(std::move(identifier)), callback_(callback) {}

VirtualMidiInput::~VirtualMidiInput() { stop(); }

void VirtualMidiInput::start() { VirtualMidiSystem::instance().setStarted(this, true); }

void VirtualMidiInput::stop() { VirtualMidiSystem::instance().setStarted(this, false); }

VirtualMidiSystem& VirtualMidiSystem::instance() {
  static VirtualMidiSystem system;
  return system;
}

VirtualMidiSystem::VirtualMidiSystem() { reset(); }

bool VirtualMidiSystem::selectedByEnvironment() {
  const char* value = std::getenv(kSelectEnvironmentVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void VirtualMidiSystem::reset() {
  setDevices({{"Virtual MIDI Keyboard 1", "virtual-midi-1"},
              {"Virtual MIDI Keyboard 2", "virtual-midi-2"}});
}

// Replaces the list only. Inputs already started stay in started_ and still receive messages, even
// if their identifier is no longer listed, since inject does not consult devices_.
void VirtualMidiSystem::setDevices(std::vector<DeviceInfo> devices) {
  std::lock_guard lock(mutex_);
  devices_ = std::move(devices);
}

std::vector<DeviceInfo> VirtualMidiSystem::devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

std::unique_ptr<VirtualMidiInput> VirtualMidiSystem::open(const std::string& identifier,
                                                          juce::MidiInputCallback* callback) {
  std::lock_guard lock(mutex_);
  const bool listed = std::any_of(devices_.begin(), devices_.end(),
                                  [&](const DeviceInfo& d) { return d.identifier == identifier; });
  if (!listed || callback == nullptr) return nullptr;
  return std::unique_ptr<VirtualMidiInput>(new VirtualMidiInput(identifier, callback));
}

int VirtualMidiSystem::startedCount(const std::string& identifier) const {
  std::lock_guard lock(mutex_);
  // Counts inputs, not devices: two started inputs on one identifier give 2.
  return static_cast<int>(std::count_if(started_.begin(), started_.end(), [&](auto* input) {
    return input->identifier() == identifier;
  }));
}

bool VirtualMidiSystem::inject(const std::string& identifier,
                               const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  // The time stamp is in seconds: a counter of 12,500 ms becomes 12.5.
  const juce::MidiMessage message(bytes.data(), static_cast<int>(bytes.size()),
                                  juce::Time::getMillisecondCounterHiRes() * 0.001);
  std::lock_guard lock(mutex_);
  bool delivered = false;
  // Walks a copy, so a change to started_ during a callback does not disturb the loop. The lock is
  // held over the callbacks, so a stop on another thread returns only after delivery has ended.
  for (VirtualMidiInput* input : std::vector<VirtualMidiInput*>(started_)) {
    if (input->identifier() != identifier) continue;
    input->callback_->handleIncomingMidiMessage(nullptr, message);
    delivered = true;
  }
  return delivered;
}

void VirtualMidiSystem::setStarted(VirtualMidiInput* input, bool started) {
  std::lock_guard lock(mutex_);
  // Erasing first keeps each input listed at most once, so a repeated start does not deliver
  // messages twice, and stopping an input that never started changes nothing.
  std::erase(started_, input);
  if (started) started_.push_back(input);
}

}  // namespace virtual_midi
