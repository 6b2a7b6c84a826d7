#pragma once

#include <atomic>
#include <memory>

#include "audio/processor_base.h"
#include "audio/reverb/abstract_dsp.h"

namespace audio {

namespace hall {
class HallDSP;
}
namespace plate {
class PlateDSP;
}
namespace room {
class RoomDSP;
}

// A singing track's vocal reverb: the voice passes unchanged and the reverberation of one of
// three engines is added to it at the wet gain. Preset types 0-5 pick the engine (type / 2:
// hall, plate, room) and its preset row (type % 2).
class PresetReverbNode : public ProcessorBase {
 public:
  static constexpr int kPresetTypes = 6;
  // Where the reverb sits in a singing track's chain of nodes.
  static constexpr size_t kChainPosition = 1;

  explicit PresetReverbNode(float sampleRate);
  ~PresetReverbNode() override;

  const juce::String getName() const override { return "PresetReverb"; }
  void prepareToPlay(double, int) override {}
  void reset() override {}
  // A block that processAhead() has processed already passes unchanged.
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  // Processes the next block before the graph hands it over (see AheadRenderer).
  void processAhead(juce::AudioBuffer<float>& buffer);

  void SetSwitch(bool on) { reverbOn_.store(on, std::memory_order_relaxed); }
  // Stores the preset (applied by the next processed block with the reverb on) and the wet
  // level in dB.
  void InitParams(int type, float db);
  void SetRatio(float db);
  // Hands the new rate to the processing thread, which applies it before its next block.
  void SampleRateChange(int rate);
  // Clears every engine's reverberation and modulation before the next processed block, so
  // that what follows sounds as from a new node whatever was processed before.
  void ClearState() { clearPending_.store(true, std::memory_order_release); }

  bool reverbOn() const { return reverbOn_.load(std::memory_order_relaxed); }
  int presetType() const { return presetType_.load(std::memory_order_relaxed); }
  float wetGain() const { return wetGain_.load(std::memory_order_relaxed); }
  // The engine that processes: 0 hall, 1 plate, 2 room.
  int activeEngineIndex() const { return activeIndex_.load(std::memory_order_relaxed); }

 private:
  // Processing thread only.
  void takePendingChanges();
  void process(juce::AudioBuffer<float>& buffer);
  void processChunk(float* left, float* right, int frames);

  std::atomic<bool> reverbOn_{false};
  std::atomic<int> presetType_{0};
  std::atomic<float> wetGain_{0.0f};
  std::atomic<bool> presetPending_{false};
  std::atomic<int> pendingRate_{0};
  std::atomic<bool> clearPending_{false};
  std::shared_ptr<hall::HallDSP> hall_;
  std::shared_ptr<plate::PlateDSP> plate_;
  std::shared_ptr<room::RoomDSP> room_;
  std::shared_ptr<AbstractDSP> activeEngine_;
  std::atomic<int> activeIndex_{0};
  // Unprocessed copy of the current chunk: channel 0, then channel 1 right behind it.
  std::unique_ptr<float[]> dryCopy_;
  bool processedAhead_ = false;
};

}  // namespace audio
