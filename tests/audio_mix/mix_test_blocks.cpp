/*
 * Builds stereo test buffers and keeps the latest level report by occupying the engine's RMS
 * callback.
 */
#include "mix_test_blocks.h"

#include "audio/engine_callbacks.h"

namespace cantiva::test {

juce::AudioBuffer<float> MakeBlock(int frames, const std::function<float(int, int)>& sample) {
  juce::AudioBuffer<float> block(2, frames);
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < frames; ++i) block.setSample(ch, i, sample(ch, i));
  }
  return block;
}

juce::AudioBuffer<float> ConstantBlock(int frames, float left, float right) {
  return MakeBlock(frames, [=](int ch, int) { return ch == 0 ? left : right; });
}

// The callback is one static slot holding this object's address: a second instance would take it
// over, and either destructor empties it.
LevelReports::LevelReports() {
  audio::EngineCallbacks::mRMSHandler = [this](int id, float left, float right) {
    last_ = Report{id, left, right};
  };
}

LevelReports::~LevelReports() { audio::EngineCallbacks::mRMSHandler = nullptr; }

}  // namespace cantiva::test
