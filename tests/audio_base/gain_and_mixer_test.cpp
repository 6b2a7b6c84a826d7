/*
 * Runs blocks through a gain node and a mixer and reads the result back from the same buffer, then
 * checks the rate, position, transport state and bus layout of the nodes. Volumes are clamped to
 * the range 0 to 2, and the mixer folds its inputs into the first two channels.
 */
#include <gtest/gtest.h>

#include "audio/gain_node.h"
#include "audio/mixer.h"
#include "audio/processor_base.h"

namespace {

struct GainCase {
  float requested;
  float played;
};

class GainNodeTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(GainNodeTest, ScalesEveryChannelByTheClampedVolume) {
  audio::GainNode gain;
  gain.setVolume(GetParam().requested);
  juce::AudioBuffer<float> buffer(2, 64);
  for (int c = 0; c < 2; ++c) {
    juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 64);
  }
  juce::MidiBuffer midi;
  gain.processBlock(buffer, midi);
  for (int c = 0; c < 2; ++c) {
    // Reading the last sample catches a loop that stops short.
    EXPECT_FLOAT_EQ(buffer.getSample(c, 63), 0.5f * GetParam().played);
  }
  EXPECT_FALSE(buffer.hasBeenCleared());
}

// 2.5 is held to 2.0, so 0.5 plays as 1.0; -1.0 is held to 0 and gives silence, not an inverted
// signal.
INSTANTIATE_TEST_SUITE_P(Volumes, GainNodeTest,
                         ::testing::Values(GainCase{2.5f, 2.0f}, GainCase{-1.0f, 0.0f},
                                           GainCase{0.5f, 0.5f}, GainCase{2.0f, 2.0f}));

// prepareToPlay does not adopt the rate here, unlike the mixer's below; setSampleRate does.
TEST(GainNode, KeepsItsRateWhenPrepared) {
  audio::GainNode gain;
  gain.prepareToPlay(48000, 512);
  EXPECT_EQ(gain.sampleRate(), 44100);
  EXPECT_EQ(gain.getName(), "Gain");
}

struct MixerCase {
  int input;
  float left;
  float right;
};

class MixerTest : public ::testing::TestWithParam<MixerCase> {};

TEST_P(MixerTest, EvenInputsSumLeftAndOddInputsRight) {
  audio::Mixer mixer;
  juce::AudioBuffer<float> buffer(audio::Mixer::kInputs, 16);
  // A new buffer's contents are undefined, and the other inputs must add nothing.
  buffer.clear();
  juce::FloatVectorOperations::fill(buffer.getWritePointer(GetParam().input), 1.0f, 16);
  juce::MidiBuffer midi;
  mixer.processBlock(buffer, midi);
  EXPECT_FLOAT_EQ(buffer.getSample(0, 15), GetParam().left);
  EXPECT_FLOAT_EQ(buffer.getSample(1, 15), GetParam().right);
}

// Outputs 0 and 1 share their channels with inputs 0 and 1, so the mixer must take those in before
// overwriting them; input 0 covers this. Input 19 is the last one.
INSTANTIATE_TEST_SUITE_P(Inputs, MixerTest,
                         ::testing::Values(MixerCase{5, 0.0f, 1.0f}, MixerCase{4, 1.0f, 0.0f},
                                           MixerCase{0, 1.0f, 0.0f}, MixerCase{19, 0.0f, 1.0f}));

TEST(Mixer, TwentyInputsAtOneGiveTenOnEachSide) {
  audio::Mixer mixer;
  EXPECT_EQ(mixer.getTotalNumInputChannels(), 20);
  EXPECT_EQ(mixer.getTotalNumOutputChannels(), 2);
  juce::AudioBuffer<float> buffer(audio::Mixer::kInputs, 8);
  for (int c = 0; c < audio::Mixer::kInputs; ++c) {
    juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 1.0f, 8);
  }
  juce::MidiBuffer midi;
  mixer.processBlock(buffer, midi);
  // Ten inputs a side are summed without scaling down, so the output can exceed full scale.
  EXPECT_FLOAT_EQ(buffer.getSample(0, 0), 10.0f);
  EXPECT_FLOAT_EQ(buffer.getSample(1, 7), 10.0f);
}

struct SeekCase {
  int rate;
  double seconds;
  int position;
};

class SeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekTest, SeekTruncatesRateTimesSeconds) {
  audio::GainNode node;
  node.setSampleRate(GetParam().rate);
  node.seek(GetParam().seconds);
  EXPECT_EQ(node.getPosition(), GetParam().position);
}

// 48000 times 0.00001 is 0.48 and becomes 0. A negative time gives a negative position.
INSTANTIATE_TEST_SUITE_P(Times, SeekTest,
                         ::testing::Values(SeekCase{44100, 1.5, 66150}, SeekCase{48000, 0.00001, 0},
                                           SeekCase{48000, 1.0 / 3.0, 16000},
                                           SeekCase{44100, -0.5, -22050}));

TEST(ProcessorBase, StartsStoppedWithStereoBuses) {
  audio::GainNode node;
  EXPECT_FALSE(node.isPlaying());
  node.start();
  EXPECT_TRUE(node.isPlaying());
  node.stop();
  EXPECT_FALSE(node.isPlaying());
  EXPECT_EQ(node.getTotalNumInputChannels(), 2);
  EXPECT_EQ(node.getTotalNumOutputChannels(), 2);
  audio::Mixer mixer;
  // A fractional rate is cut, not rounded: 48000.7 becomes 48000.
  mixer.prepareToPlay(48000.7, 512);
  EXPECT_EQ(mixer.sampleRate(), 48000);
}

}  // namespace
