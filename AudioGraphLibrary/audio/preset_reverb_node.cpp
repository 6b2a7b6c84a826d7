/*
 * Adds reverberation to a stereo block, with setters on one thread and processing on another.
 * Setters build engines and leave their changes in atomics: a rate, a clear request and a preset.
 * process takes these up at the start of a block, runs the active engine over chunks of at most
 * kMaxChunkFrames and mixes the result onto a dry copy. While the reverb is off the changes wait,
 * and the latest rate and preset win.
 */
#include "audio/preset_reverb_node.h"

#include <glog/logging.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "audio/reverb/hall_dsp.h"
#include "audio/reverb/plate_dsp.h"
#include "audio/reverb/room_dsp.h"

namespace audio {

namespace {
constexpr int kDryCopySamples = 2 * kMaxChunkFrames;

// 0 dB gives 1, 20 dB gives 10 and -20 dB gives 0.1.
float gainOfDb(float db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }
}  // namespace

namespace {
// The release store pairs with the acquire in LazyEngine::get, so a thread that sees the pointer
// also sees the finished engine. A second call does nothing, which keeps the pointer stable.
template <class Engine>
void build(std::unique_ptr<Engine>& owned, std::atomic<Engine*>& ready, float rate) {
  if (owned) return;
  owned = std::make_unique<Engine>(rate);
  ready.store(owned.get(), std::memory_order_release);
}
}  // namespace

PresetReverbNode::PresetReverbNode(float sampleRate)
    : buildRate_(sampleRate), dryCopy_(std::make_unique<float[]>(kDryCopySamples)) {}

// Defined here because the header only declares the engine types, and deleting them needs their
// full definitions.
PresetReverbNode::~PresetReverbNode() = default;

void PresetReverbNode::buildEngine(int index) {
  switch (index) {
    case 0:
      build(hall_.owned, hall_.ready, buildRate_);
      break;
    case 1:
      build(plate_.owned, plate_.ready, buildRate_);
      break;
    default:
      build(room_.owned, room_.ready, buildRate_);
      break;
  }
}

AbstractDSP* PresetReverbNode::engineAt(int index) const {
  switch (index) {
    case 0:
      return hall_.get();
    case 1:
      return plate_.get();
    default:
      return room_.get();
  }
}

int PresetReverbNode::builtEngineCount() const {
  int built = 0;
  for (int index = 0; index < kEngines; ++index) built += engineAt(index) != nullptr;
  return built;
}

void PresetReverbNode::SetSwitch(bool on) {
  if (on) {
    // The engine of the chosen preset, which the next block applies before it plays; after an
    // unknown type, the engine that plays now.
    const int type = presetType();
    buildEngine(type >= 0 && type < kPresetTypes ? type / 2 : activeEngineIndex());
  }
  reverbOn_.store(on, std::memory_order_relaxed);
}

void PresetReverbNode::InitParams(int type, float db) {
  // With the reverb off nothing is built; SetSwitch builds the engine for the stored type later.
  if (reverbOn() && type >= 0 && type < kPresetTypes) buildEngine(type / 2);
  presetType_.store(type, std::memory_order_relaxed);
  wetGain_.store(gainOfDb(db), std::memory_order_relaxed);
  // Raised after the type is stored, so the processing thread that takes the flag reads this type
  // or a newer one.
  presetPending_.exchange(true, std::memory_order_release);
  LOG(INFO) << "Ratio " << wetGain();
}

void PresetReverbNode::SetRatio(float db) {
  wetGain_.store(gainOfDb(db), std::memory_order_relaxed);
  LOG(INFO) << "Ratio " << wetGain();
}

void PresetReverbNode::SampleRateChange(int rate) {
  // Engines built later start at buildRate_; those already there get the rate through
  // pendingRate_.
  buildRate_ = static_cast<float>(rate);
  setSampleRate(rate);
  pendingRate_.store(rate, std::memory_order_release);
}

// Each exchange takes a request and resets it in one step, so one that arrives just after it stays
// for the next block.
void PresetReverbNode::takePendingChanges() {
  hall::HallDSP* hall = hall_.get();
  plate::PlateDSP* plate = plate_.get();
  room::RoomDSP* room = room_.get();
  if (const int rate = pendingRate_.exchange(0, std::memory_order_acq_rel); rate > 0) {
    if (hall) hall->sampleRateChanged(rate);
    if (plate) plate->sampleRateChanged(rate);
    if (room) room->sampleRateChanged(rate);
  }
  if (clearPending_.exchange(false, std::memory_order_acq_rel)) {
    for (int index = 0; index < kEngines; ++index) {
      if (AbstractDSP* engine = engineAt(index)) engine->mute();
    }
  }
  if (!presetPending_.exchange(false, std::memory_order_acq_rel)) return;
  const int type = presetType();
  if (type < 0 || type >= kPresetTypes) return;
  // Type 3 gives row 1 of engine 1, the plate.
  const int row = type % 2;
  const int index = type / 2;
  if (engineAt(index) == nullptr) {
    // Chosen while the reverb was being switched on: applied once its engine is there.
    presetPending_.store(true, std::memory_order_release);
    return;
  }
  switch (index) {
    case 0:
      hall->InitParams(row);
      break;
    case 1:
      plate->InitParams(row);
      break;
    default:
      room->InitParams(row);
      break;
  }
  activeIndex_.store(index, std::memory_order_relaxed);
}

void PresetReverbNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // Clears the mark as it reads it, so a block processed ahead is skipped once and the next one is
  // processed again.
  if (std::exchange(processedAhead_, false)) return;
  process(buffer);
}

void PresetReverbNode::processAhead(juce::AudioBuffer<float>& buffer) {
  process(buffer);
  processedAhead_ = true;
}

void PresetReverbNode::process(juce::AudioBuffer<float>& buffer) {
  if (!reverbOn() || buffer.getNumChannels() < 2) return;
  takePendingChanges();
  buffer.setNotClear();
  float* left = buffer.getWritePointer(0);
  float* right = buffer.getWritePointer(1);
  AbstractDSP* engine = engineAt(activeEngineIndex());
  if (engine == nullptr) return;
  const int frames = buffer.getNumSamples();
  // With chunks of 4096, a block of 10000 frames runs as 4096, 4096 and 1808.
  for (int offset = 0; offset < frames; offset += kMaxChunkFrames) {
    processChunk(*engine, left + offset, right + offset,
                 std::min(kMaxChunkFrames, frames - offset));
  }
}

void PresetReverbNode::processChunk(AbstractDSP& engine, float* left, float* right, int frames) {
  float* dryLeft = dryCopy_.get();
  float* dryRight = dryCopy_.get() + frames;
  std::memcpy(dryLeft, left, sizeof(float) * frames);
  std::memcpy(dryRight, right, sizeof(float) * frames);
  // The engine runs in place and overwrites the voice, hence the dry copy above.
  const float* inputs[2] = {left, right};
  float* outputs[2] = {left, right};
  engine.run(inputs, outputs, static_cast<unsigned>(frames));
  const float wet = wetGain();
  for (int i = 0; i < frames; ++i) {
    left[i] = left[i] * wet + dryLeft[i];
    right[i] = right[i] * wet + dryRight[i];
  }
}

}  // namespace audio
