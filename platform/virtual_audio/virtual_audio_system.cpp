/*
 * Keeps the shared state that connects a test bench with the virtual devices. A device reads its
 * block size from here when it is built and its pacing when it starts, registers itself as the
 * running one, and hands each rendered block to recordTap. Three mutexes split the state: mutex_
 * for the list and settings, running_mutex_ for the running device, tap_mutex_ for the recording.
 * mutex_ is released before listeners or the running device are called.
 */
#include "virtual_audio/virtual_audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "virtual_audio/virtual_audio_device.h"

namespace virtual_audio {

VirtualAudioSystem& VirtualAudioSystem::instance() {
  static VirtualAudioSystem system;
  return system;
}

VirtualAudioSystem::VirtualAudioSystem() { reset(); }

bool VirtualAudioSystem::selectedByEnvironment() {
  const char* value = std::getenv(kSelectEnvironmentVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void VirtualAudioSystem::reset() {
  {
    std::lock_guard lock(mutex_);
    devices_ = {{"Virtual Output 1", 48000.0},
                {"Virtual Output 2", 48000.0},
                {"Virtual WeMeet Output", 48000.0}};
    default_index_ = 1;
    block_size_ = kDefaultBlockSize;
    pacing_ = Pacing::kRealTime;
  }
  // A tap of zero frames has no room, so nothing is recorded until startTap is called with a
  // larger size.
  startTap(0);
}

void VirtualAudioSystem::setDevices(std::vector<DeviceSpec> devices, int default_index) {
  {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
    default_index_ = default_index;
  }
  // Called after the lock is released, because announceListChange takes mutex_ itself and
  // listeners may read the list.
  announceListChange();
}

std::vector<DeviceSpec> VirtualAudioSystem::devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

int VirtualAudioSystem::defaultIndex() const {
  std::lock_guard lock(mutex_);
  return default_index_;
}

void VirtualAudioSystem::renameDevice(const std::string& from, const std::string& to) {
  {
    std::lock_guard lock(mutex_);
    for (DeviceSpec& device : devices_) {
      if (device.name == from) device.name = to;
    }
  }
  announceListChange();
}

void VirtualAudioSystem::setSampleRate(const std::string& name, double sample_rate) {
  {
    std::lock_guard lock(mutex_);
    for (DeviceSpec& device : devices_) {
      if (device.name == name) device.sample_rate = sample_rate;
    }
  }
  // The list entry serves devices created later; a running device holds its own copy of the rate,
  // which is changed here.
  std::lock_guard running_lock(running_mutex_);
  if (running_ != nullptr && running_->getName().toStdString() == name) {
    running_->changeSampleRate(sample_rate);
  }
}

void VirtualAudioSystem::setBlockSize(int frames) {
  std::lock_guard lock(mutex_);
  // At least 1, because a device with a block size of 0 would loop in render without advancing.
  block_size_ = std::max(1, frames);
}

int VirtualAudioSystem::blockSize() const {
  std::lock_guard lock(mutex_);
  return block_size_;
}

// Read when a device starts; one already running keeps its pacing.
void VirtualAudioSystem::setPacing(Pacing pacing) {
  std::lock_guard lock(mutex_);
  pacing_ = pacing;
}

Pacing VirtualAudioSystem::pacing() const {
  std::lock_guard lock(mutex_);
  return pacing_;
}

int VirtualAudioSystem::render(int frames) {
  // Held across the callback, so the device cannot stop and go away meanwhile.
  std::lock_guard running_lock(running_mutex_);
  return running_ == nullptr ? 0 : running_->render(frames);
}

DeviceSpec VirtualAudioSystem::runningDevice() const {
  std::lock_guard running_lock(running_mutex_);
  if (running_ == nullptr) return {"", 0.0};
  return {running_->getName().toStdString(), running_->getCurrentSampleRate()};
}

void VirtualAudioSystem::startTap(int max_frames) {
  std::lock_guard lock(tap_mutex_);
  for (std::vector<float>& channel : tap_) channel.assign(static_cast<size_t>(max_frames), 0.0f);
  tap_capacity_ = max_frames;
  tapped_frames_ = 0;
}

std::vector<float> VirtualAudioSystem::tap(int channel) const {
  std::lock_guard lock(tap_mutex_);
  if (channel < 0 || channel >= kChannels) return {};
  // Returns only the part recorded so far, not the whole buffer.
  return {tap_[channel].begin(), tap_[channel].begin() + tapped_frames_};
}

int VirtualAudioSystem::tappedFrames() const {
  std::lock_guard lock(tap_mutex_);
  return tapped_frames_;
}

void VirtualAudioSystem::recordTap(const float* const* channels, int frames) {
  // A block that arrives while the tap is being read or restarted is not recorded.
  std::unique_lock lock(tap_mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  // With room for 1000 frames and blocks of 512, the first block adds 512, the second 488 and the
  // third nothing.
  const int count = std::min(frames, tap_capacity_ - tapped_frames_);
  if (count <= 0) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    std::copy_n(channels[channel], count, tap_[channel].begin() + tapped_frames_);
  }
  tapped_frames_ += count;
}

int VirtualAudioSystem::addListListener(ListListener listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(next_listener_, std::move(listener));
  // Handles only count up, so one that was already removed does not match a later listener.
  return next_listener_++;
}

void VirtualAudioSystem::removeListListener(int handle) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void VirtualAudioSystem::deviceStarted(VirtualAudioDevice* device) {
  std::lock_guard running_lock(running_mutex_);
  running_ = device;
}

void VirtualAudioSystem::deviceStopped(VirtualAudioDevice* device) {
  std::lock_guard running_lock(running_mutex_);
  // A device that stops after another has started must not clear the newer entry. As render holds
  // running_mutex_ throughout, it no longer uses the stopped device once this returns.
  if (running_ == device) running_ = nullptr;
}

void VirtualAudioSystem::announceListChange() {
  std::vector<ListListener> listeners;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : listeners_) listeners.push_back(entry.second);
  }
  // Runs on a copy without the lock, so a listener may add or remove listeners; one removed
  // meanwhile can still be called.
  for (const ListListener& listener : listeners) listener();
}

}  // namespace virtual_audio
