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
//
// Each engine holds megabytes of delay lines, and most tracks never switch their reverb on:
// an engine is built on the control thread the first time the reverb is on with it chosen,
// handed to the processing thread through an atomic pointer, and kept for the node's life.
// Until its engine is there, a block passes dry.
class PresetReverbNode : public ProcessorBase {
 public:
  static constexpr int kEngines = 3;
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

  // Control thread, as every setter: builds what switching on needs before it takes effect.
  void SetSwitch(bool on);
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
  // How many of the engines have been built, for the memory the node holds.
  int builtEngineCount() const;

 private:
  // An engine built on first use (see the class comment).
  template <class Engine>
  struct LazyEngine {
    std::unique_ptr<Engine> owned;  // control thread
    std::atomic<Engine*> ready{nullptr};
    Engine* get() const { return ready.load(std::memory_order_acquire); }
  };

  // Control thread: builds the engine of |index| (0-2) unless it is there.
  void buildEngine(int index);
  // Processing thread only.
  AbstractDSP* engineAt(int index) const;
  void takePendingChanges();
  void process(juce::AudioBuffer<float>& buffer);
  void processChunk(AbstractDSP& engine, float* left, float* right, int frames);

  std::atomic<bool> reverbOn_{false};
  std::atomic<int> presetType_{0};
  std::atomic<float> wetGain_{0.0f};
  std::atomic<bool> presetPending_{false};
  std::atomic<int> pendingRate_{0};
  std::atomic<bool> clearPending_{false};
  // The rate a newly built engine starts at; control thread.
  float buildRate_;
  LazyEngine<hall::HallDSP> hall_;
  LazyEngine<plate::PlateDSP> plate_;
  LazyEngine<room::RoomDSP> room_;
  std::atomic<int> activeIndex_{0};
  // Unprocessed copy of the current chunk: channel 0, then channel 1 right behind it.
  std::unique_ptr<float[]> dryCopy_;
  bool processedAhead_ = false;
};

}  // namespace audio
