/*
 * Drives the reverb node block by block and compares its output with the dry input, with a second
 * node or with the engine index it reports. Switch and preset edits may build an engine at once,
 * but the engine in use changes only when a block is processed with the reverb on, so the tests
 * edit, process, then look. The indexes expected here fit type / 2: types 2 and 3 give engine 1,
 * types 4 and 5 give engine 2.
 */
#include "audio/preset_reverb_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "log_capture.h"
#include "mix_test_blocks.h"

namespace cantiva::test {
namespace {

// The fixed seed makes each block repeatable, and passing the block number as the seed gives every
// block its own noise.
juce::AudioBuffer<float> Noise(int frames, unsigned seed = 5) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  return MakeBlock(frames, [&](int, int) { return noise(random); });
}

// There is no tolerance, and a NaN counts as different even from itself. The length comes from a,
// so b needs at least as many frames, and both need two channels.
bool SameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < a.getNumSamples(); ++i) {
      if (a.getSample(ch, i) != b.getSample(ch, i)) return false;
    }
  }
  return true;
}

TEST(PresetReverbNode, PassesTheDrySignalBitForBitWhenOffOrAtZeroWet) {
  struct Case {
    const char* name;
    bool on;
  };
  for (const Case& c : {Case{"off", false}, Case{"on, level never set", true}}) {
    audio::PresetReverbNode node(44100);
    node.SetSwitch(c.on);
    for (int b = 0; b < 20; ++b) {
      const auto dry = Noise(512, b);
      auto block = dry;
      Process(node, block);
      ASSERT_TRUE(SameSamples(block, dry)) << c.name << " block " << b;
    }
  }
}

TEST(PresetReverbNode, AddsTheReverberationAtTheWetGain) {
  audio::PresetReverbNode node(44100);
  node.SetSwitch(true);
  node.InitParams(3, 0.0f);
  auto impulse = MakeBlock(512, [](int, int i) { return i == 0 ? 1.0f : 0.0f; });
  Process(node, impulse);
  EXPECT_EQ(impulse.getSample(0, 0), 1.0f);  // the voice itself is unchanged...
  float tail = 0.0f;
  for (int b = 0; b < 20; ++b) {
    // With silence going in, whatever comes out is the wet signal alone. Twenty blocks are 10240
    // frames, about 0.23 s at 44100.
    auto silence = ConstantBlock(512, 0.0f, 0.0f);
    Process(node, silence);
    tail = std::max(tail, silence.getMagnitude(0, 512));
  }
  EXPECT_GT(tail, 1e-3f);  // ...and the reverberation follows it
  EXPECT_EQ(node.activeEngineIndex(), 1);
}

TEST(PresetReverbNode, APresetWaitsForAProcessedBlockWithTheReverbOn) {
  audio::PresetReverbNode node(44100);
  node.InitParams(5, -6.0f);
  auto block = ConstantBlock(64, 0.0f, 0.0f);
  Process(node, block);
  EXPECT_EQ(node.activeEngineIndex(), 0);
  node.SetSwitch(true);
  Process(node, block);
  EXPECT_EQ(node.activeEngineIndex(), 2);
  EXPECT_EQ(node.presetType(), 5);
}

// Each engine holds megabytes: a track whose reverb stays off holds none of them, and one that
// is on holds the engines it has played with.
TEST(PresetReverbNode, BuildsOnlyTheEnginesTheReverbIsOnWith) {
  audio::PresetReverbNode node(44100);
  node.InitParams(3, 0.0f);
  auto block = ConstantBlock(64, 0.0f, 0.0f);
  Process(node, block);
  EXPECT_EQ(node.builtEngineCount(), 0);
  node.SetSwitch(true);
  // Switching on builds the engine of the waiting preset 3 at once, before a block is processed.
  EXPECT_EQ(node.builtEngineCount(), 1);
  Process(node, block);
  EXPECT_EQ(node.activeEngineIndex(), 1);
  node.InitParams(1, 0.0f);
  EXPECT_EQ(node.builtEngineCount(), 2);
  node.SetSwitch(false);
  // While the reverb is off, preset 5 builds nothing, and the two engines built earlier stay.
  node.InitParams(5, 0.0f);
  EXPECT_EQ(node.builtEngineCount(), 2);
}

TEST(PresetReverbNode, AnUnknownTypeSetsTheLevelButKeepsTheEngine) {
  LogCapture log;
  audio::PresetReverbNode node(44100);
  node.SetSwitch(true);
  node.InitParams(2, 0.0f);
  auto block = ConstantBlock(64, 0.0f, 0.0f);
  Process(node, block);
  node.InitParams(6, -18.0f);
  Process(node, block);
  EXPECT_EQ(node.activeEngineIndex(), 1);
  // The level is in decibels: 10^(-18/20) = 0.12589, and -6 below gives 0.50119.
  EXPECT_NEAR(node.wetGain(), 0.12589f, 1e-5f);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Ratio 0.125"));
  node.SetRatio(-6.0f);
  EXPECT_NEAR(node.wetGain(), 0.50119f, 1e-5f);
}

TEST(PresetReverbNode, ABlockLongerThanTheWorkBuffersIsProcessedInChunks) {
  // The reverb carries its tail from block to block, so the comparison needs two fresh nodes with
  // equal settings.
  audio::PresetReverbNode whole(48000);
  audio::PresetReverbNode pieces(48000);
  for (auto* node : {&whole, &pieces}) {
    node->SetSwitch(true);
    node->InitParams(0, 0.0f);
  }
  const auto input = Noise(10000);
  auto once = input;
  Process(whole, once);
  juce::AudioBuffer<float> chunked(2, 10000);
  int start = 0;
  for (const int count : {4096, 4096, 1808}) {
    juce::AudioBuffer<float> part(2, count);
    for (int ch = 0; ch < 2; ++ch) part.copyFrom(ch, 0, input, ch, start, count);
    Process(pieces, part);
    for (int ch = 0; ch < 2; ++ch) chunked.copyFrom(ch, start, part, ch, 0, count);
    start += count;
  }
  EXPECT_TRUE(SameSamples(once, chunked));
}

TEST(PresetReverbNode, ANewRateReachesTheEnginesBeforeTheNextBlock) {
  audio::PresetReverbNode node(44100);
  node.SetSwitch(true);
  node.InitParams(4, 0.0f);
  node.SampleRateChange(96000);
  EXPECT_EQ(node.sampleRate(), 96000);
  float peak = 0.0f;
  for (int b = 0; b < 50; ++b) {
    auto block = Noise(1024, b);
    Process(node, block);
    for (int ch = 0; ch < 2; ++ch) {
      // Checked before the peak because std::max(peak, NaN) returns peak, which would let a NaN
      // through.
      for (int i = 0; i < 1024; ++i) ASSERT_TRUE(std::isfinite(block.getSample(ch, i)));
    }
    peak = std::max(peak, block.getMagnitude(0, 1024));
  }
  EXPECT_LT(peak, 4.0f);
  EXPECT_EQ(node.getName(), "PresetReverb");
}

}  // namespace
}  // namespace cantiva::test
