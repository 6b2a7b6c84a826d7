#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "audio/consumer_node.h"
#include "audio/level_meter.h"
#include "audio/peak_limiter.h"

namespace audio {

// What the master node needs of the link to a plug-in inside a digital audio workstation.
// The link itself is another object; the master node only calls it at the two points of its
// block where the link acts.
class HostLinkHook {
 public:
  virtual ~HostLinkHook() = default;
  // Before limiting: catch up after a new connection (`seconds` is the master clock's time)
  // and, while connected and playing, send the block to the plug-in.
  virtual void beforeLimiting(const juce::AudioBuffer<float>& buffer, bool playing,
                              double seconds) = 0;
  // After the clock: true while a connected plug-in's host plays, so the local output is silent.
  virtual bool silencesLocalOutput() const = 0;
};

// The last node before the device output: the optional look-ahead limiter of the master signal,
// the master meter, the transport clock, and the plug-in link's two hooks.
class PeakLimiterNode : public ConsumerNode {
 public:
  static constexpr float kAttackMs = 20.0f;
  static constexpr float kReleaseMs = 20.0f;
  static constexpr float kThreshold = 0.98f;

  PeakLimiterNode();
  ~PeakLimiterNode() override;

  const juce::String getName() const override { return "PeakLimiterNode"; }
  // Re-times both limiters for the rate (a rate above the one they were made for is refused and
  // leaves them as they are).
  void prepareToPlay(double sampleRate, int blockSize) override;
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  void reset() override {}

  void Switch(bool on) { limiterOn_.store(on, std::memory_order_relaxed); }
  bool limiterOn() const { return limiterOn_.load(std::memory_order_relaxed); }
  // Asks the processing thread to reset both limiters at the start of its next block.
  void resetPeakLimiter() { resetPending_.store(true, std::memory_order_release); }
  using ConsumerNode::setDuration;
  // The end of the song, in seconds.
  void setDuration(double seconds);
  double getCurrentTime();
  // The link objects install themselves here (null removes them).
  void setHostLink(HostLinkHook* link) { hostLink_.store(link, std::memory_order_release); }

  const PeakLimiter& limiter(int channel) const { return *limiters_[channel]; }
  LevelMeter::Levels peaks() const { return meter_.peak(); }

 private:
  std::array<std::unique_ptr<PeakLimiter>, 2> limiters_;
  LevelMeter meter_;
  std::atomic<bool> limiterOn_{false};
  std::atomic<bool> resetPending_{false};
  std::atomic<HostLinkHook*> hostLink_{nullptr};
};

}  // namespace audio
