#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace virtual_audio {

// Name of the device type the virtual output devices appear under.
inline constexpr char kDeviceTypeName[] = "Virtual";
// Set to "1" to make the virtual devices the ones an audio engine opens by default.
inline constexpr char kSelectEnvironmentVariable[] = "CANTIVA_VIRTUAL_AUDIO";

inline constexpr int kDefaultBlockSize = 512;
inline constexpr int kChannels = 2;

struct DeviceSpec {
  std::string name;
  double sample_rate = 48000.0;
};

// How the open device calls its audio callback.
enum class Pacing {
  kManual,    // only when `render(frames)` is called
  kRealTime,  // a timer thread, one block per block duration
};

class VirtualAudioDevice;

// The process-wide bench of the virtual output devices: their list, block size and pacing,
// manual rendering and the tap that records what the open device played. Changes of the
// list are announced to the device types that listen (which tell their device managers).
class VirtualAudioSystem {
 public:
  static VirtualAudioSystem& instance();

  // Whether the environment asks for the virtual devices.
  static bool selectedByEnvironment();

  // Three devices at 48 kHz ("Virtual Output 1", "Virtual Output 2", "Virtual WeMeet Output"),
  // the second the default; block size 512; real-time pacing; no tap.
  void reset();

  void setDevices(std::vector<DeviceSpec> devices, int default_index);
  std::vector<DeviceSpec> devices() const;
  int defaultIndex() const;
  // Renames a listed device; an open device keeps running under its old name.
  void renameDevice(const std::string& from, const std::string& to);
  // Changes a device's rate; when it is open it stops, takes the rate and starts again.
  void setSampleRate(const std::string& name, double sample_rate);

  void setBlockSize(int frames);
  int blockSize() const;
  void setPacing(Pacing pacing);
  Pacing pacing() const;

  // Manual pacing: runs the open, started device's callback for `frames` frames in blocks
  // of the block size (the last one shorter). Returns the frames rendered, 0 without a
  // running device.
  int render(int frames);
  // Name and rate of the device that runs now; empty name when none runs.
  DeviceSpec runningDevice() const;

  // Records up to `max_frames` frames of what the device plays from now on; the buffer is
  // made here, so recording neither allocates nor waits on the callback thread.
  void startTap(int max_frames);
  // The recorded samples of one channel.
  std::vector<float> tap(int channel) const;
  int tappedFrames() const;

  // Used by the device type and the devices.
  using ListListener = std::function<void()>;
  int addListListener(ListListener listener);
  void removeListListener(int handle);
  void deviceStarted(VirtualAudioDevice* device);
  void deviceStopped(VirtualAudioDevice* device);
  void recordTap(const float* const* channels, int frames);

 private:
  VirtualAudioSystem();
  void announceListChange();

  mutable std::mutex mutex_;
  std::vector<DeviceSpec> devices_;
  int default_index_ = 1;
  int block_size_ = kDefaultBlockSize;
  Pacing pacing_ = Pacing::kRealTime;
  // Guards `running_` and is held while it renders or changes its rate.
  mutable std::mutex running_mutex_;
  VirtualAudioDevice* running_ = nullptr;
  std::vector<std::pair<int, ListListener>> listeners_;
  int next_listener_ = 0;

  // The callback thread only try-locks it.
  mutable std::mutex tap_mutex_;
  std::vector<float> tap_[kChannels];
  int tapped_frames_ = 0;
  int tap_capacity_ = 0;
};

}  // namespace virtual_audio
