/*
 * Acts as a stereo output device for JUCE without hardware. The device type lists the entries of
 * VirtualAudioSystem and creates devices from them; open prepares the buffers, start attaches a
 * callback and registers the device as the running one, and blocks then come from the pacer thread
 * or from render. VirtualAudioSystem locks its running_mutex_ before callback_mutex_, so
 * deviceStarted and deviceStopped are called here with callback_mutex_ free.
 */
#include "virtual_audio/virtual_audio_device.h"

#include <algorithm>
#include <chrono>

#include "virtual_audio/virtual_audio_system.h"

namespace virtual_audio {

namespace {

constexpr double kSupportedRates[] = {44100.0, 48000.0};

}  // namespace

// The block size is copied here, so a later setBlockSize reaches only devices created after it.
VirtualAudioDevice::VirtualAudioDevice(const juce::String& name, double sample_rate)
    : juce::AudioIODevice(name, kDeviceTypeName),
      sample_rate_(sample_rate),
      block_size_(VirtualAudioSystem::instance().blockSize()) {}

VirtualAudioDevice::~VirtualAudioDevice() { close(); }

juce::StringArray VirtualAudioDevice::getOutputChannelNames() { return {"Left", "Right"}; }

juce::Array<double> VirtualAudioDevice::getAvailableSampleRates() {
  juce::Array<double> rates;
  for (double rate : kSupportedRates) rates.add(rate);
  // A rate set from outside is offered too, so the device manager keeps it.
  rates.addIfNotAlreadyThere(sample_rate_.load());
  return rates;
}

juce::Array<int> VirtualAudioDevice::getAvailableBufferSizes() { return {block_size_}; }

int VirtualAudioDevice::getDefaultBufferSize() { return block_size_; }

double VirtualAudioDevice::getCurrentSampleRate() { return sample_rate_.load(); }

juce::String VirtualAudioDevice::open(const juce::BigInteger& /*inputChannels*/,
                                      const juce::BigInteger& outputChannels, double sampleRate,
                                      int /*bufferSizeSamples*/) {
  close();
  // The device runs at its own rate: a request for another one is not honoured, as with a
  // sound card that has one fixed clock.
  (void)sampleRate;
  active_outputs_ = outputChannels;
  // Drops channels beyond the first two: for a mask of bits 0 to 7 the highest bit is 7, so 8 bits
  // from bit 2 on are cleared and bits 0 and 1 stay.
  active_outputs_.setRange(kChannels, active_outputs_.getHighestBit() + 1, false);
  for (int channel = 0; channel < kChannels; ++channel) {
    channel_data_[channel].assign(static_cast<size_t>(block_size_), 0.0f);
    channel_pointers_[channel] = channel_data_[channel].data();
  }
  open_ = true;
  return {};
}

void VirtualAudioDevice::close() {
  stop();
  open_ = false;
}

void VirtualAudioDevice::start(juce::AudioIODeviceCallback* callback) {
  if (!open_ || callback == nullptr) return;
  stop();
  // Runs before callback_ is set, so no block reaches a callback that has not been prepared.
  callback->audioDeviceAboutToStart(this);
  {
    std::lock_guard lock(callback_mutex_);
    callback_ = callback;
  }
  VirtualAudioSystem::instance().deviceStarted(this);
  if (VirtualAudioSystem::instance().pacing() == Pacing::kRealTime) {
    pacer_running_ = true;
    pacer_ = std::thread([this] { runRealTime(); });
  }
}

void VirtualAudioDevice::stop() {
  // Joined before the lock is taken: the pacer thread needs callback_mutex_ to finish its block,
  // so joining with the lock held could hang.
  stopPacer();
  juce::AudioIODeviceCallback* stopped = nullptr;
  {
    std::lock_guard lock(callback_mutex_);
    // A second stop finds null here and returns without calling audioDeviceStopped again.
    std::swap(stopped, callback_);
  }
  if (stopped == nullptr) return;
  VirtualAudioSystem::instance().deviceStopped(this);
  stopped->audioDeviceStopped();
}

bool VirtualAudioDevice::isPlaying() {
  std::lock_guard lock(callback_mutex_);
  return callback_ != nullptr;
}

int VirtualAudioDevice::render(int frames) {
  std::lock_guard lock(callback_mutex_);
  if (callback_ == nullptr) return 0;
  int done = 0;
  while (done < frames) {
    // With a block size of 512, 1200 frames are rendered as 512, 512 and 176.
    const int block = std::min(block_size_, frames - done);
    renderBlock(block);
    done += block;
  }
  return done;
}

// Needs callback_mutex_ held and callback_ set; frames must not exceed block_size_, the length of
// the channel buffers.
void VirtualAudioDevice::renderBlock(int frames) {
  const juce::AudioIODeviceCallbackContext context;
  callback_->audioDeviceIOCallbackWithContext(nullptr, 0, channel_pointers_, kChannels, frames,
                                              context);
  VirtualAudioSystem::instance().recordTap(channel_pointers_, frames);
}

void VirtualAudioDevice::changeSampleRate(double sample_rate) {
  std::lock_guard lock(callback_mutex_);
  if (callback_ != nullptr) callback_->audioDeviceStopped();
  // Stored between the two calls, so the callback finds the new rate when it prepares again.
  sample_rate_ = sample_rate;
  if (callback_ != nullptr) callback_->audioDeviceAboutToStart(this);
}

void VirtualAudioDevice::runRealTime() {
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  while (pacer_running_) {
    {
      std::lock_guard lock(callback_mutex_);
      if (callback_ != nullptr) renderBlock(block_size_);
    }
    // Deadlines add up from the start time, so time spent rendering does not build up as drift. At
    // 48,000 Hz a block of 512 frames moves the deadline by about 10.7 ms.
    next += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(block_size_ / sample_rate_.load()));
    std::this_thread::sleep_until(next);
  }
}

void VirtualAudioDevice::stopPacer() {
  pacer_running_ = false;
  if (pacer_.joinable()) pacer_.join();
}

VirtualAudioDeviceType::VirtualAudioDeviceType()
    : juce::AudioIODeviceType(kDeviceTypeName), alive_(std::make_shared<bool>(true)) {
  // The listener itself only posts a message. The posted function may run after this object is
  // gone, so it holds its own share of the flag and checks it before using the object.
  listener_ = VirtualAudioSystem::instance().addListListener([this, alive = alive_] {
    // Device managers expect list changes on their message thread.
    juce::MessageManager::callAsync([this, alive] {
      if (!*alive) return;
      scanForDevices();
      callDeviceChangeListeners();
    });
  });
}

VirtualAudioDeviceType::~VirtualAudioDeviceType() {
  VirtualAudioSystem::instance().removeListListener(listener_);
  *alive_ = false;
}

void VirtualAudioDeviceType::scanForDevices() {
  names_.clear();
  for (const DeviceSpec& device : VirtualAudioSystem::instance().devices()) {
    names_.add(juce::String::fromUTF8(device.name.c_str()));
  }
  default_index_ = VirtualAudioSystem::instance().defaultIndex();
}

juce::StringArray VirtualAudioDeviceType::getDeviceNames(bool wantInputNames) const {
  return wantInputNames ? juce::StringArray() : names_;
}

int VirtualAudioDeviceType::getDefaultDeviceIndex(bool forInput) const {
  return forInput ? -1 : default_index_;
}

int VirtualAudioDeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const {
  if (asInput || device == nullptr) return -1;
  return names_.indexOf(device->getName());
}

juce::AudioIODevice* VirtualAudioDeviceType::createDevice(const juce::String& outputDeviceName,
                                                          const juce::String& /*inputDeviceName*/) {
  // Searches the live list, not the scanned names; among duplicate names the first entry supplies
  // the rate. The caller owns the new device.
  for (const DeviceSpec& device : VirtualAudioSystem::instance().devices()) {
    if (juce::String::fromUTF8(device.name.c_str()) == outputDeviceName) {
      return new VirtualAudioDevice(outputDeviceName, device.sample_rate);
    }
  }
  return nullptr;
}

}  // namespace virtual_audio
