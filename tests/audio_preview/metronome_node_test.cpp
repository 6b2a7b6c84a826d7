/*
 * Plays the metronome from a chosen position and records which blocks click and at what pitch,
 * then compares that with beats worked out by hand from tempo and signature maps. A click begins
 * on a block start, never inside a block, so a beat between two starts sounds at the later one.
 * Bar starts sound at 1600 Hz and other beats at 800 Hz. Negative positions are the count-in
 * before the song.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

#include "audio/MetronomeNode.h"
#include "signal_measures.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

struct ClickTrack {
  std::vector<int> starts;
  std::vector<double> frequencies;
};

// Renders blocks from `from` to `to` and lists the blocks that click (those that end at full
// level: a click holds its whole first block at 0.44) with the frequency measured in each.
ClickTrack Clicks(audio::MetronomeNode& metronome, int from, int to) {
  ClickTrack clicks;
  metronome.setPosition(from);
  juce::AudioBuffer<float> buffer(2, kBlock);
  juce::MidiBuffer midi;
  // Each processed block moves the metronome on by kBlock, which keeps it level with start. A
  // range of one frame, such as 24064 to 24065, renders exactly one block.
  for (int start = from; start < to; start += kBlock) {
    metronome.processBlock(buffer, midi);
    const float* left = buffer.getReadPointer(0);
    EXPECT_EQ(std::vector<float>(left, left + kBlock),
              std::vector<float>(buffer.getReadPointer(1), buffer.getReadPointer(1) + kBlock));
    if (std::fabs(left[kBlock - 1]) == audio::MetronomeNode::kAmplitude) {
      clicks.starts.push_back(start);
      // An estimate from 512 samples is only approximate, so it is rounded to the nearest 100 Hz,
      // which lets the tests compare with ==.
      clicks.frequencies.push_back(
          std::round(cantiva::test::EstimateFrequency(std::span(left, kBlock), kRate) / 100.0) *
          100.0);
    }
  }
  return clicks;
}

std::unique_ptr<audio::MetronomeNode> Running(
    std::vector<audio::MetronomeNode::Tempo> tempos,
    std::vector<audio::MetronomeNode::Signature> signatures) {
  auto metronome = std::make_unique<audio::MetronomeNode>(kRate);
  metronome->SetSongTempos(std::move(tempos));
  metronome->SetSongBeats(std::move(signatures));
  metronome->set_on();
  metronome->start();
  return metronome;
}

TEST(MetronomeNode, ClicksOnTheBlockAtOrAfterEachBeatWithAccentsOnBars) {
  auto metronome = Running({{0, 120}}, {{0, 4, 4}});
  // At 120 beats a minute a beat lasts 24000 frames. The second beat falls at 46.875 blocks, so it
  // clicks at block 47, frame 47 × 512 = 24064.
  const auto clicks = Clicks(*metronome, 0, 100000);
  EXPECT_EQ(clicks.starts, (std::vector<int>{0, 24064, 48128, 72192, 96256}));
  EXPECT_EQ(clicks.frequencies, (std::vector<double>{1600, 800, 800, 800, 1600}));
}

TEST(MetronomeNode, SixEightAtNinetyHasBarsEveryTwoSeconds) {
  auto metronome = Running({{0, 90}}, {{0, 6, 8}});
  // The beat is an eighth here: 60 / 90 / 2 = 1/3 s, or 16000 frames, and six make a bar of 96000.
  // The extra block brings in the next bar start, which clicks at 96256.
  const auto clicks = Clicks(*metronome, 0, 2 * kRate + kBlock);
  ASSERT_EQ(clicks.starts.size(), 7u);
  EXPECT_EQ(clicks.starts[1], 16384);  // the first block at or after 1/3 s
  EXPECT_EQ(clicks.frequencies, (std::vector<double>{1600, 800, 800, 800, 800, 800, 1600}));
}

struct OneBlock {
  std::string name;
  std::vector<audio::MetronomeNode::Tempo> tempos;
  std::vector<audio::MetronomeNode::Signature> signatures;
  // In frames, while the first number of each tempo and signature entry is in seconds.
  int position;
  bool clicks;
  // Read only when clicks is true.
  double frequency;
};

class MetronomeBlockTest : public ::testing::TestWithParam<OneBlock> {};

TEST_P(MetronomeBlockTest, ClicksAsTheMapsSay) {
  auto metronome = Running(GetParam().tempos, GetParam().signatures);
  const auto clicks = Clicks(*metronome, GetParam().position, GetParam().position + 1);
  ASSERT_EQ(clicks.starts.size(), GetParam().clicks ? 1u : 0u);
  if (GetParam().clicks) {
    EXPECT_EQ(clicks.frequencies[0], GetParam().frequency);
  }
}

// With 120 up to second 1 and 60 after it, the beats fall at 0, 0.5, 1, 2 and 3 s. The one at 2 s
// is the fourth of its bar (800), and the one at 3 s opens the next bar (1600). A start 100 or 200
// frames after a beat still clicks, being less than a block late; 1000 frames after is too late.
INSTANTIATE_TEST_SUITE_P(
    Cases, MetronomeBlockTest,
    ::testing::Values(
        OneBlock{
            "CountInTwoSecondsBeforeIsABarStart", {{0, 120}}, {{0, 4, 4}}, -2 * kRate, true, 1600},
        OneBlock{"CountInBetweenBeats", {{0, 120}}, {{0, 4, 4}}, -2 * kRate + 1000, false, 0},
        OneBlock{"SignatureChangeAtTenSeconds",
                 {{0, 120}},
                 {{0, 4, 4}, {10, 3, 4}},
                 10 * kRate + 100,
                 true,
                 1600},
        OneBlock{"BeatAfterATempoChangeOnABlockStart",
                 {{0, 120}, {1, 60}, {5, 90}},
                 {{0, 4, 4}},
                 2 * kRate,
                 true,
                 800},
        OneBlock{"FifthBeatAcrossATempoChangeIsABar",
                 {{0, 120}, {1, 60}, {9, 90}},
                 {{0, 4, 4}},
                 3 * kRate + 200,
                 true,
                 1600},
        OneBlock{"BetweenBeatsAfterATempoChange",
                 {{0, 120}, {1, 60}, {9, 90}},
                 {{0, 4, 4}},
                 2 * kRate + 1000,
                 false,
                 0}),
    [](const auto& info) { return info.param.name; });

TEST(MetronomeNode, OffAdvancesSilentlyStoppedStaysAndEmptyMapsAreSilent) {
  auto metronome = Running({{0, 120}}, {{0, 4, 4}});
  juce::AudioBuffer<float> buffer(2, kBlock);
  juce::MidiBuffer midi;
  metronome->set_off();
  buffer.applyGain(0.0f);
  // The planted 1.0 tells the states apart: off overwrites it with silence and moves on, while
  // stopped leaves both the buffer and the position alone.
  buffer.setSample(0, 0, 1.0f);
  metronome->processBlock(buffer, midi);
  EXPECT_EQ(buffer.getSample(0, 0), 0.0f);
  EXPECT_EQ(metronome->getPosition(), kBlock);
  metronome->stop();
  buffer.setSample(0, 0, 1.0f);
  metronome->processBlock(buffer, midi);
  EXPECT_EQ(buffer.getSample(0, 0), 1.0f);
  EXPECT_EQ(metronome->getPosition(), kBlock);

  auto empty = Running({{0, 120}}, {});
  // The buffer still holds the 1.0 from above, so a zero peak means the block was cleared,
  // although the position does not move.
  empty->processBlock(buffer, midi);
  EXPECT_EQ(cantiva::test::Peak(std::span(buffer.getReadPointer(0), kBlock)), 0.0f);
  EXPECT_EQ(empty->getPosition(), 0);
}

TEST(MetronomeNode, NewMapsAreTakenOverAtTheNextBlock) {
  auto metronome = Running({{0, 120}}, {{0, 4, 4}});
  EXPECT_EQ(Clicks(*metronome, 24064, 24065).starts.size(), 1u);
  metronome->SetSongTempos({{0, 60}});
  // At 60 beats a minute the beat at frame 24000 is gone and the next is at 48000, heard at 48128.
  // The new map needs no restart.
  EXPECT_EQ(Clicks(*metronome, 24064, 24065).starts.size(), 0u);
  EXPECT_EQ(Clicks(*metronome, 48128, 48129).starts.size(), 1u);
}

}  // namespace
