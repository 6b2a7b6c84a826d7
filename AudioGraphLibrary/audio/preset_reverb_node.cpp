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

float gainOfDb(float db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }
}  // namespace

PresetReverbNode::PresetReverbNode(float sampleRate)
    : hall_(std::make_shared<hall::HallDSP>(sampleRate)),
      plate_(std::make_shared<plate::PlateDSP>(sampleRate)),
      room_(std::make_shared<room::RoomDSP>(sampleRate)),
      activeEngine_(hall_),
      dryCopy_(std::make_unique<float[]>(kDryCopySamples)) {}

PresetReverbNode::~PresetReverbNode() = default;

void PresetReverbNode::InitParams(int type, float db) {
  presetType_.store(type, std::memory_order_relaxed);
  wetGain_.store(gainOfDb(db), std::memory_order_relaxed);
  presetPending_.exchange(true, std::memory_order_release);
  LOG(INFO) << "Ratio " << wetGain();
}

void PresetReverbNode::SetRatio(float db) {
  wetGain_.store(gainOfDb(db), std::memory_order_relaxed);
  LOG(INFO) << "Ratio " << wetGain();
}

void PresetReverbNode::SampleRateChange(int rate) {
  setSampleRate(rate);
  pendingRate_.store(rate, std::memory_order_release);
}

void PresetReverbNode::takePendingChanges() {
  if (const int rate = pendingRate_.exchange(0, std::memory_order_acq_rel); rate > 0) {
    hall_->sampleRateChanged(rate);
    plate_->sampleRateChanged(rate);
    room_->sampleRateChanged(rate);
  }
  if (clearPending_.exchange(false, std::memory_order_acq_rel)) {
    hall_->mute();
    plate_->mute();
    room_->mute();
  }
  if (!presetPending_.exchange(false, std::memory_order_acq_rel)) return;
  const int type = presetType();
  if (type < 0 || type >= kPresetTypes) return;
  const int row = type % 2;
  switch (type / 2) {
    case 0:
      hall_->InitParams(row);
      activeEngine_ = hall_;
      break;
    case 1:
      plate_->InitParams(row);
      activeEngine_ = plate_;
      break;
    default:
      room_->InitParams(row);
      activeEngine_ = room_;
      break;
  }
  activeIndex_.store(type / 2, std::memory_order_relaxed);
}

void PresetReverbNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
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
  const int frames = buffer.getNumSamples();
  for (int offset = 0; offset < frames; offset += kMaxChunkFrames) {
    processChunk(left + offset, right + offset, std::min(kMaxChunkFrames, frames - offset));
  }
}

void PresetReverbNode::processChunk(float* left, float* right, int frames) {
  float* dryLeft = dryCopy_.get();
  float* dryRight = dryCopy_.get() + frames;
  std::memcpy(dryLeft, left, sizeof(float) * frames);
  std::memcpy(dryRight, right, sizeof(float) * frames);
  const float* inputs[2] = {left, right};
  float* outputs[2] = {left, right};
  activeEngine_->run(inputs, outputs, static_cast<unsigned>(frames));
  const float wet = wetGain();
  for (int i = 0; i < frames; ++i) {
    left[i] = left[i] * wet + dryLeft[i];
    right[i] = right[i] * wet + dryRight[i];
  }
}

}  // namespace audio
