/*
 * Places tone files as clips on a node's timeline, renders blocks from chosen song times and
 * checks what is heard by frequency, by exact sample or by silence. A clip has a real range, where
 * its audio lies, and a play range, which limits what sounds. Audio is decoded at the node's rate,
 * so the fixture prepares the node before a clip is added.
 */
#include <gtest/gtest.h>

#include <span>

#include "audio/RawAudioNode.h"
#include "audio/file_data_source.h"
#include "audio_fixtures.h"
#include "log_capture.h"
#include "signal_measures.h"

namespace {

using cantiva::test::EstimateFrequency;
using cantiva::test::FixtureFolder;
using cantiva::test::MakeToneFile;

constexpr int kRate = 48000;

class RawAudioNodeTest : public ::testing::Test {
 protected:
  RawAudioNodeTest() {
    node_.prepareToPlay(kRate, 512);
    node_.start();
    mono_ = MakeToneFile(folder_.path(), {"mono.wav", 1, 48000, 2.0, {441.0}, ""}).string();
    stereo_ =
        MakeToneFile(folder_.path(), {"stereo.wav", 2, 48000, 2.0, {300.0, 600.0}, ""}).string();
  }

  // `frames` frames rendered from song time `seconds`, channel by channel.
  std::vector<std::vector<float>> Render(double seconds, int frames) {
    // Each call seeks first, so one render does not depend on the last. The new buffer is not
    // cleared, so silence in the result has to be written by the node.
    node_.seek(seconds);
    juce::AudioBuffer<float> buffer(2, frames);
    juce::MidiBuffer midi;
    node_.processBlock(buffer, midi);
    return {{buffer.getReadPointer(0), buffer.getReadPointer(0) + frames},
            {buffer.getReadPointer(1), buffer.getReadPointer(1) + frames}};
  }

  FixtureFolder folder_;
  std::string mono_;
  std::string stereo_;
  // Declared after the folder, so it is destroyed first.
  audio::RawAudioNode node_;
};

TEST_F(RawAudioNodeTest, AMonoClipPlaysInBothChannelsAlsoTransposed) {
  // All four times are equal here, and the length comes from the two-second file.
  const auto clip = node_.addPattern(1.0, 1.0, 1.0, 1.0, mono_);
  EXPECT_EQ(clip->ChannelCount(), 1);
  EXPECT_DOUBLE_EQ(clip->getRealDuration(), 2.0);
  auto out = Render(1.5, 4800);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_NEAR(EstimateFrequency(out[0], kRate), 441.0, 1.0);
  // Twelve semitones double 441 Hz to 882; going back to 0 must restore the first pitch.
  node_.SetPitch(clip->id(), 12.0f);
  out = Render(1.5, 9600);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_NEAR(EstimateFrequency(out[0], kRate), 882.0, 4.0);
  node_.SetPitch(clip->id(), 0.0f);
  EXPECT_NEAR(EstimateFrequency(Render(1.5, 4800)[0], kRate), 441.0, 1.0);
}

TEST_F(RawAudioNodeTest, TheTrimmedPartSoundsFromItsPlaceInTheAudio) {
  const auto clip = node_.addPattern(1.0, 1.0, 1.0, 1.0, stereo_);
  ASSERT_TRUE(node_.setPatternRange(clip->id(), 1.0, 3.0, 1.5, 2.5, true));
  const auto decoded = audio::FileDataSource::newFromCompressedAssetUsingSampleRate(stereo_, kRate);
  const float* values = decoded->getData();
  // Second 1.5 lies 0.5 s after the real start, so the first frame heard is 24000 of the audio.
  // The decoded data is interleaved: left at 2 * frame, right one after it.
  const auto at_start = Render(1.5, 512);
  EXPECT_FLOAT_EQ(at_start[0][0], values[2 * 24000]);
  EXPECT_FLOAT_EQ(at_start[1][10], values[2 * 24010 + 1]);
  const auto before = Render(1.5 - 100.0 / kRate, 512);
  EXPECT_EQ(cantiva::test::Peak(std::span(before[0]).first(100)), 0.0f);
  EXPECT_FLOAT_EQ(before[0][100], values[2 * 24000]);
  // 412 frames remain before the play end, so index 411 is the last that sounds.
  const auto at_end = Render(2.5 - 412.0 / kRate, 512);
  EXPECT_NE(at_end[0][411], 0.0f);
  EXPECT_EQ(cantiva::test::Peak(std::span(at_end[0]).subspan(412)), 0.0f);
}

TEST_F(RawAudioNodeTest, InAnOverlapTheLaterClipOfTheListIsHeard) {
  // Added first but starting second, this clip still covers the mono one from 1.0 s on, so the
  // order of adding does not decide. Muting it lets the mono clip through.
  const auto later = node_.addPattern(1.0, 1.0, 1.0, 1.0, stereo_);
  node_.addPattern(0.0, 0.0, 0.0, 0.0, mono_);
  const auto out = Render(1.2, 4800);
  EXPECT_NEAR(EstimateFrequency(out[1], kRate), 600.0, 1.0);
  node_.MutePattern(later->id(), true);
  EXPECT_NEAR(EstimateFrequency(Render(1.2, 4800)[1], kRate), 441.0, 1.0);
  EXPECT_TRUE(node_.removePattern(later->id()));
  EXPECT_FALSE(node_.removePattern(later->id()));
}

TEST_F(RawAudioNodeTest, SetRangeNeverGrowsPastTheDecodedAudio) {
  const auto clip = node_.addPattern(0.0, 0.0, 0.0, 0.0, mono_);
  // With the last argument false the play times given are not used: the play range becomes the
  // real range, whose end is cut from 9 s to the 2 s of audio, 96000 frames.
  EXPECT_TRUE(node_.setPatternRange(clip->id(), 0.0, 9.0, 0.5, 1.0, false));
  EXPECT_EQ(clip->playRangeSamples(), std::make_pair(0, 96000));
  // A real start of 1.0 s plus two seconds of audio gives 144000, which also caps the play end.
  // The play start may lie ahead of the real start.
  EXPECT_TRUE(node_.setPatternRange(clip->id(), 1.0, 9.0, 0.5, 9.0, true));
  EXPECT_EQ(clip->realRangeSamples(), std::make_pair(48000, 144000));
  EXPECT_EQ(clip->playRangeSamples(), std::make_pair(24000, 144000));
  // Playing before the real start reads nothing in front of the audio.
  const auto out = Render(0.5, 512);
  EXPECT_EQ(cantiva::test::Peak(out[0]), 0.0f);
}

TEST_F(RawAudioNodeTest, WaveformPointsAreTheSamplesAtTheirTimes) {
  const auto clip = node_.addPattern(0.0, 0.0, 0.0, 0.0, stereo_);
  EXPECT_TRUE(node_.getPatternWaveform(clip->id(), 2.5, 1.0, 100).empty());
  const auto decoded = audio::FileDataSource::newFromCompressedAssetUsingSampleRate(stereo_, kRate);
  // The last argument is a number of points per second: the 0.5 s of audio left at 100 a second
  // makes 50 points, though 1.0 s was asked for.
  const auto later = node_.getPatternWaveform(clip->id(), 1.5, 1.0, 100);
  ASSERT_EQ(later[0].size(), 50u);
  EXPECT_FLOAT_EQ(later[0][0], decoded->getData()[2 * 72000]);
  // 500 samples apart, so the 300 Hz tone is met at every eighth of its period.
  const auto waveform = node_.getPatternWaveform(clip->id(), 1.0, 5.0, 96);
  ASSERT_EQ(waveform.size(), 2u);
  ASSERT_EQ(waveform[0].size(), 96u);
  for (std::size_t i = 0; i < 96; ++i) {
    ASSERT_FLOAT_EQ(waveform[0][i], decoded->getData()[2 * (48000 + 500 * i)]) << i;
    ASSERT_FLOAT_EQ(waveform[1][i], decoded->getData()[2 * (48000 + 500 * i) + 1]) << i;
  }
  const float peak = std::max(cantiva::test::Peak(waveform[0]), cantiva::test::Peak(waveform[1]));
  EXPECT_NEAR(peak, 0.5f, 0.02f);
}

TEST_F(RawAudioNodeTest, InformationHoldsOneListPerChannelUpToTwo) {
  const auto mono = node_.addPattern(0.0, 0.0, 0.0, 0.0, mono_);
  const auto stereo = node_.addPattern(0.0, 0.0, 0.0, 0.0, stereo_);
  double duration = 0;
  int rate = 0;
  EXPECT_EQ(node_.GetAudioInformation(mono->id(), duration, rate).size(), 1u);
  const auto lists = node_.GetAudioInformation(stereo->id(), duration, rate);
  ASSERT_EQ(lists.size(), 2u);
  // The audio's 96000 frames and one more. That frame lasts 1 / 48000 s, which the tolerance on
  // the duration allows for.
  EXPECT_EQ(lists[0].size(), 96001u);
  EXPECT_EQ(rate, kRate);
  EXPECT_NEAR(duration, 2.0, 1e-4);
  EXPECT_TRUE(node_.GetAudioInformation(9999, duration, rate).empty());
}

TEST_F(RawAudioNodeTest, ARateChangeDecodesAndTransposesAgainAtTheSameTimes) {
  const auto ten_seconds = MakeToneFile(folder_.path(), {"long.wav", 1, 44100, 10.0, {441.0}, ""});
  node_.prepareToPlay(44100, 512);
  const auto clip = node_.addPattern(1.5, 1.5, 1.5, 1.5, ten_seconds.string());
  node_.SetPitch(clip->id(), 12.0f);
  // The clip's start moves from frame 66150 to 72000 and so stays at 1.5 s. The pitch set at the
  // old rate has to hold at the new one too.
  node_.SampleRateChange(kRate);
  double start = 0;
  double end = 0;
  ASSERT_TRUE(node_.getPatternPlayRange(clip->id(), start, end));
  EXPECT_DOUBLE_EQ(start, 1.5);
  EXPECT_NEAR(end, 11.5, 1e-4);
  EXPECT_NEAR(node_.getPatternRealDuration(clip->id()), 10.0, 1e-4);
  EXPECT_NEAR(EstimateFrequency(Render(5.0, 9600)[0], kRate), 882.0, 4.0);
  // 480 frames are 0.01 s, so the block ends right where the clip begins.
  EXPECT_EQ(cantiva::test::Peak(Render(1.5 - 0.01, 480)[0]), 0.0f);
}

struct BrokenClip {
  double play_start;
  std::string file;
  std::string message;
};

class BrokenClipTest : public RawAudioNodeTest, public ::testing::WithParamInterface<BrokenClip> {};

TEST_P(BrokenClipTest, IsSilentAndSaysWhy) {
  // Opened before the clip is added, so that a message logged while adding it is caught.
  cantiva::test::LogCapture capture;
  std::string path = (folder_ / GetParam().file).string();
  if (GetParam().file == "three.wav") {
    path = MakeToneFile(folder_.path(), {"three.wav", 3, 48000, 1.0, {440.0}, ""}).string();
  } else if (GetParam().file == "mono.wav") {
    path = mono_;
  }
  node_.addPattern(GetParam().play_start, 0, GetParam().play_start, 0, path);
  EXPECT_EQ(cantiva::test::Peak(Render(0.5, 4800)[0]), 0.0f);
  if (!GetParam().message.empty()) {
    EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, GetParam().message));
  }
}

// The negative start and the missing file must log an error. For three channels only the silence
// is checked, which the empty message stands for.
INSTANTIATE_TEST_SUITE_P(Clips, BrokenClipTest,
                         ::testing::Values(BrokenClip{-1.0, "mono.wav", "negative parameters"},
                                           BrokenClip{0.0, "missing.wav", "Decode failed, path "},
                                           BrokenClip{0.0, "three.wav", ""}));

TEST_F(RawAudioNodeTest, UnknownIdsChangeNothing) {
  cantiva::test::LogCapture capture;
  EXPECT_FALSE(node_.setPatternRange(7, 0, 1, 0, 1, true));
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "Pattern 7 not found"));
  node_.SetPitch(7, 3.0f);
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "Not found pattern!"));
  // Getters answer 0 for an id they do not know, so a caller cannot tell that from a real 0.
  EXPECT_EQ(node_.GetBPM(7), 0.0f);
  EXPECT_EQ(node_.getPatternPlayDuration(7), 0.0);
}

}  // namespace
