/*
 * Drives the singer node block by block and checks the samples it returns, the transport position
 * and the log. In the default mode the node mixes the patterns that sound at its position and
 * moves on by the block length; in MIDI input mode it plays keys and the position stays put. The
 * fixture prepares and starts the node before each test, and fragments are built from constant
 * samples, so an expected output is a simple sum of levels. Rendering twice without a seek gives
 * two consecutive blocks.
 */
#include <gtest/gtest.h>

#include <span>

#include "audio/AISingerNode.h"
#include "audio/piano_samples.h"
#include "log_capture.h"
#include "signal_measures.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::shared_ptr<audio::Fragment> Constant(double start, double end, float value = 1.0f) {
  const auto frames = static_cast<int>((end - start) * kRate);
  const auto bytes = cantiva::test::MakeWavBytes(std::vector<float>(frames, value), kRate);
  // The WAV bytes are local and gone on return, so the fragment must have taken what it needs from
  // them during construction. The four zeros stand for no fade windows.
  return std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), start, end, 0, 0, 0, 0,
                                           kRate);
}

class AISingerNodeTest : public ::testing::Test {
 protected:
  AISingerNodeTest() {
    node_.prepareToPlay(kRate, kBlock);
    node_.start();
  }

  // Renders one block at the node's position and returns its left channel.
  std::vector<float> Block(int frames = kBlock) {
    // JUCE leaves the contents of a new buffer undefined, so the node has to write each sample,
    // silence included.
    juce::AudioBuffer<float> buffer(2, frames);
    juce::MidiBuffer midi;
    node_.processBlock(buffer, midi);
    EXPECT_EQ(std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + frames),
              std::vector<float>(buffer.getReadPointer(1), buffer.getReadPointer(1) + frames));
    return {buffer.getReadPointer(0), buffer.getReadPointer(0) + frames};
  }

  // A pattern over [0, 2 s) that sings `value` from 0.5 s to 1.5 s.
  std::int64_t SingingPattern(float value) {
    const auto pattern = node_.AddPattern(0, 2, 0, 2);
    node_.AddFragment(pattern->id(), Constant(0.5, 1.5, value));
    return pattern->id();
  }

  audio::AISingerNode node_;
};

TEST_F(AISingerNodeTest, SoundingPatternsAreAddedAndScaledOnceBySourceVolume) {
  SingingPattern(0.25f);
  SingingPattern(0.5f);
  node_.setSourceVolume(0.5f);
  node_.seek(1.0);
  // (0.25 + 0.5) * 0.5 = 0.375. Applying the volume a second time would give 0.1875.
  EXPECT_FLOAT_EQ(Block()[0], 0.375f);
  EXPECT_EQ(node_.getPosition(), kRate + kBlock);
}

TEST_F(AISingerNodeTest, MutedPatternsAreSilentAndRemovingUnmutes) {
  const auto muted = SingingPattern(0.25f);
  const auto other = SingingPattern(0.5f);
  node_.MutePattern(muted, true);
  // Muting twice is the same as muting once: the single unmute further down is enough to bring the
  // pattern back. The unknown id after it has no effect.
  node_.MutePattern(muted, true);
  node_.MutePattern(12345, false);
  node_.seek(1.0);
  EXPECT_FLOAT_EQ(Block()[0], 0.5f);
  node_.MutePattern(other, true);
  EXPECT_FLOAT_EQ(Block()[0], 0.0f);
  EXPECT_TRUE(node_.RemovePattern(other));
  node_.MutePattern(muted, false);
  EXPECT_FLOAT_EQ(Block()[0], 0.25f);
}

TEST_F(AISingerNodeTest, ABlockWithoutPatternsIsSilentAndStillAdvances) {
  SingingPattern(0.5f);
  node_.seek(5.0);
  EXPECT_EQ(cantiva::test::Peak(Block()), 0.0f);
  EXPECT_EQ(node_.getPosition(), 5 * kRate + kBlock);
  node_.stop();
  node_.seek(1.0);
  // The pattern does sound at 1.0 s, so this silence comes from the stop, which also holds the
  // position.
  EXPECT_EQ(cantiva::test::Peak(Block()), 0.0f);
  EXPECT_EQ(node_.getPosition(), kRate);
}

struct VolumeCase {
  float requested;
  float stored;
};

class SourceVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(SourceVolumeTest, IsLimitedToZeroToTwo) {
  audio::AISingerNode node;
  node.setSourceVolume(GetParam().requested);
  EXPECT_FLOAT_EQ(node.sourceVolume(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SourceVolumeTest,
                         ::testing::Values(VolumeCase{3.0f, 2.0f}, VolumeCase{-1.0f, 0.0f},
                                           VolumeCase{1.5f, 1.5f}));

TEST_F(AISingerNodeTest, RemoveAllFragmentsEmptiesOnePatternOrEvery) {
  const auto first = SingingPattern(0.25f);
  const auto second = SingingPattern(0.5f);
  node_.RemoveAllFragments(first);
  node_.seek(1.0);
  EXPECT_FLOAT_EQ(Block()[0], 0.5f);
  // An id of -1 empties all patterns but keeps them, which is why a fragment can still be added to
  // the second one.
  node_.RemoveAllFragments(-1);
  EXPECT_FLOAT_EQ(Block()[0], 0.0f);
  EXPECT_GE(node_.AddFragment(second, Constant(0.5, 1.5, 0.125f)), 0);
  EXPECT_FLOAT_EQ(Block()[0], 0.125f);
}

TEST_F(AISingerNodeTest, UnknownPatternIdsAreReportedAndChangeNothing) {
  cantiva::test::LogCapture capture;
  EXPECT_FALSE(node_.RemovePattern(42));
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "Cannot find pattern 42"));
  EXPECT_EQ(node_.AddFragment(42, Constant(0, 0.1)), -1);
  EXPECT_FALSE(node_.setPatternRange(42, 0, 1, 0, 1));
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Pattern not found 42"));
  EXPECT_EQ(node_.getPatternPlayDuration(42), 0.0);
}

TEST_F(AISingerNodeTest, BlocksLongerThanTheChunkSizeRenderLikeShortOnes) {
  SingingPattern(0.5f);
  // 0.45 s is 2400 frames before the fragment starts, so its edge falls inside the first piece.
  // Both runs cover the same 10000 frames and must match exactly.
  node_.seek(0.45);
  const auto long_block = Block(10000);
  node_.seek(0.45);
  std::vector<float> pieces;
  for (int frames : {4000, 4000, 2000}) {
    const auto piece = Block(frames);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(long_block, pieces);
  // Two silent runs would be equal as well; the peak rules that out.
  EXPECT_GT(cantiva::test::Peak(long_block), 0.4f);
}

TEST(AISingerNode, ARateChangeKeepsThePositionAtItsTimeOnce) {
  // At 44100 Hz, 3600 s is 158760000 samples, and multiplying that by 48000 goes far beyond 32
  // bits. The result, 172800000, fits in an int again.
  for (const double seconds : {10.0, 3600.0}) {
    audio::AISingerNode node;
    node.prepareToPlay(44100, kBlock);
    node.seek(seconds);
    node.SampleRateChange(48000);
    // The position was already converted by the rate change. Converting again here would turn
    // 480000 into about 522449 for the 10 s case.
    node.prepareToPlay(48000, kBlock);
    EXPECT_EQ(node.getPosition(), static_cast<int>(seconds * 48000)) << seconds;
  }
}

class MidiModeTest : public AISingerNodeTest {
 protected:
  void SetUp() override {
    // The sample store is shared by the whole process, so the teardown has to clear it or later
    // tests would find key 60 loaded. The WAV is stereo, hence twice as many values as frames.
    audio::PianoSamples::instance().setSampleRate(kRate);
    const auto frames = static_cast<int>(audio::PianoSamples::kSampleSeconds * kRate);
    ASSERT_TRUE(audio::PianoSamples::instance().load(
        60, cantiva::test::MakeWavBytes(std::vector<float>(2 * frames, 0.5f), kRate, 2)));
    node_.setMode(audio::AISingerNode::kMidiInputMode);
  }
  void TearDown() override { audio::PianoSamples::instance().clear(); }
};

TEST_F(MidiModeTest, AKeyBelowThePianoPlaysTheSynthesizedTone) {
  node_.NoteOn(20);
  std::vector<float> out;
  for (int i = 0; i < 40; ++i) {
    const auto block = Block();
    out.insert(out.end(), block.begin(), block.end());
  }
  // Skips the first 0.1 s so that the attack does not disturb the estimate. Key 20 lies 49
  // semitones below A4 (key 69), which gives about 25.96 Hz.
  EXPECT_NEAR(cantiva::test::EstimateFrequency(std::span<const float>(out).subspan(4800), kRate),
              440.0 * std::pow(2.0, -49.0 / 12.0), 0.5);
  EXPECT_EQ(node_.getPosition(), 0);
}

TEST_F(MidiModeTest, APianoKeyRisesOverTenMillisecondsAndFallsSilentPastItsSample) {
  SingingPattern(1.0f);
  node_.NoteOn(60);
  const auto first = Block();
  // The attack lasts 480 samples, so sample 240 is halfway up, at 0.25, and sample 500 has reached
  // the full 0.5.
  EXPECT_NEAR(first[240], 0.5f * 240 / 480, 0.01f);  // attack of 0.01 s
  EXPECT_FLOAT_EQ(first[500], 0.5f);
  // The division drops the remainder, leaving the number of full blocks in the sample. The loop
  // starts at 1 because the first block has been rendered above.
  const int whole_blocks = static_cast<int>(audio::PianoSamples::kSampleSeconds * kRate) / kBlock;
  for (int i = 1; i < whole_blocks; ++i) {
    EXPECT_FLOAT_EQ(Block()[0], 0.5f);
  }
  EXPECT_EQ(cantiva::test::Peak(Block()), 0.0f);  // the last partial block is not played
  EXPECT_EQ(cantiva::test::Peak(Block()), 0.0f);
  // The key was not released in between; a new press still starts the sample from its beginning.
  node_.NoteOn(60);
  EXPECT_GT(cantiva::test::Peak(Block()), 0.4f);
}

TEST_F(MidiModeTest, TwoHeldKeysKeepTheirOwnEnvelopes) {
  node_.NoteOn(60);
  node_.NoteOn(20);
  for (int i = 0; i < 4; ++i) {
    Block();
  }
  node_.NoteOff(20);
  // Four blocks are 2048 samples, more than the 1440 of the release. What remains must be exactly
  // 0.5, so key 60 was not released along with key 20.
  for (int i = 0; i < 4; ++i) {
    Block();  // the tone's release of 0.03 s is over
  }
  const auto held = Block();
  EXPECT_FLOAT_EQ(held[0], 0.5f);
  EXPECT_FLOAT_EQ(held[511], 0.5f);
  // MIDI keys run from 0 to 127, so both calls name keys outside the range and have to be
  // harmless.
  node_.NoteOn(128);
  node_.NoteOff(-1);
  node_.ResetMIDIState();
  for (int i = 0; i < 4; ++i) {
    Block();
  }
  EXPECT_EQ(cantiva::test::Peak(Block()), 0.0f);
}

}  // namespace
