#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace virtual_audio {

// One opened virtual output device: two output channels, no inputs, 44,100 or 48,000 Hz.
// Its callback runs when the bench renders (manual pacing) or on its own timer thread in
// real time (real-time pacing).
class VirtualAudioDevice : public juce::AudioIODevice {
 public:
  VirtualAudioDevice(const juce::String& name, double sample_rate);
  ~VirtualAudioDevice() override;

  juce::StringArray getOutputChannelNames() override;
  juce::StringArray getInputChannelNames() override { return {}; }
  juce::Array<double> getAvailableSampleRates() override;
  juce::Array<int> getAvailableBufferSizes() override;
  int getDefaultBufferSize() override;
  juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                    double sampleRate, int bufferSizeSamples) override;
  void close() override;
  bool isOpen() override { return open_; }
  void start(juce::AudioIODeviceCallback* callback) override;
  void stop() override;
  bool isPlaying() override;
  juce::String getLastError() override { return {}; }
  int getCurrentBufferSizeSamples() override { return block_size_; }
  double getCurrentSampleRate() override;
  int getCurrentBitDepth() override { return 32; }
  juce::BigInteger getActiveOutputChannels() const override { return active_outputs_; }
  juce::BigInteger getActiveInputChannels() const override { return {}; }
  int getOutputLatencyInSamples() override { return 0; }
  int getInputLatencyInSamples() override { return 0; }

  // Runs the callback for `frames` frames in blocks; returns the frames rendered.
  int render(int frames);
  // Stops the callback, takes the new rate and starts it again, as a device whose rate was
  // changed from outside does.
  void changeSampleRate(double sample_rate);

 private:
  void renderBlock(int frames);
  void runRealTime();
  void stopPacer();

  std::recursive_mutex callback_mutex_;
  juce::AudioIODeviceCallback* callback_ = nullptr;
  std::atomic<double> sample_rate_;
  int block_size_;
  bool open_ = false;
  juce::BigInteger active_outputs_;
  std::vector<float> channel_data_[2];
  float* channel_pointers_[2] = {nullptr, nullptr};
  std::thread pacer_;
  std::atomic<bool> pacer_running_{false};
};

// The device type "Virtual": lists the bench's devices and follows its changes.
class VirtualAudioDeviceType : public juce::AudioIODeviceType {
 public:
  VirtualAudioDeviceType();
  ~VirtualAudioDeviceType() override;

  void scanForDevices() override;
  juce::StringArray getDeviceNames(bool wantInputNames) const override;
  int getDefaultDeviceIndex(bool forInput) const override;
  int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
  bool hasSeparateInputsAndOutputs() const override { return true; }
  juce::AudioIODevice* createDevice(const juce::String& outputDeviceName,
                                    const juce::String& inputDeviceName) override;

 private:
  juce::StringArray names_;
  int default_index_ = 0;
  int listener_ = -1;
  // Read on the message thread by list changes queued there.
  std::shared_ptr<bool> alive_;
};

}  // namespace virtual_audio
