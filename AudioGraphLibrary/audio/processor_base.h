#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "audio/audio_properties.h"

namespace audio {

// The longest stretch of frames that a node renders at once; longer device or export blocks are
// rendered in pieces of at most this many frames, so no node writes past a fixed buffer.
inline constexpr int kMaxChunkFrames = 4096;

// The base of every node of the engine's processing graph: a JUCE audio processor with a play
// position in samples from the song start, a playing flag, node and track ids and a sample rate.
// The position and the flag are written by the user-interface thread and read by the audio
// thread, so they are atomic, as is the rate.
class ProcessorBase : public juce::AudioProcessor {
 public:
  ProcessorBase();
  ~ProcessorBase() override;

  const juce::String getName() const override { return {}; }
  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void releaseResources() override {}
  void memoryWarningReceived() override {}
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  bool isMidiEffect() const override { return false; }
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 0; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return {}; }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock&) override {}
  void setStateInformation(const void*, int) override {}
  bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }

  // position = sampleRate × seconds, truncated.
  virtual void seek(double seconds);
  virtual int getPosition();
  virtual void setPosition(int samples);
  virtual void start();
  virtual void stop();
  virtual void setNodeId(int id);
  virtual void setTrackId(int id);
  virtual void setSampleRate(int rate);
  // For a node made while the engine runs at `rate`: the rate, and the position counted at it
  // from the start, so that preparing the node at that rate rescales nothing.
  void adoptRate(int rate);

  bool isPlaying() const { return playing_.load(std::memory_order_relaxed); }
  int nodeId() const { return nodeId_.load(std::memory_order_relaxed); }
  int trackId() const { return trackId_.load(std::memory_order_relaxed); }
  int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }

 protected:
  // For nodes whose buses differ from one stereo input and one stereo output.
  explicit ProcessorBase(const BusesProperties& buses);

  // Advances the play position by `frames`; the processing thread's own step.
  void advancePosition(int frames) { position_.fetch_add(frames, std::memory_order_relaxed); }
  int position() const { return position_.load(std::memory_order_relaxed); }
  // Keeps the play position at its time when the rate it counts at becomes `rate`. A rate
  // change may be announced and then prepared for, or the other way round: the position is
  // rescaled once, by whichever comes first.
  void rescalePositionTo(int rate);

 private:
  static BusesProperties StereoInAndOut();

  std::atomic<int> position_{0};
  std::atomic<bool> playing_{false};
  std::atomic<int> nodeId_{0};
  std::atomic<int> trackId_{0};
  std::atomic<int> sampleRate_{kDefaultSampleRate};
  std::atomic<int> positionRate_{kDefaultSampleRate};
};

}  // namespace audio
