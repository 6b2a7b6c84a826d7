/*
 * Checks the node around the peak limiter: switching, delay, reset, rate changes, level reports,
 * the play clock and the hook for a host link. Blocks are processed in place, and the node carries
 * its delay line, meter and clock from one to the next. The number and size of the blocks run
 * before an assertion therefore decide what it sees.
 */
#include "audio/peak_limiter_node.h"

#include <gtest/gtest.h>

#include "audio/engine_callbacks.h"
#include "mix_test_blocks.h"

namespace cantiva::test {
namespace {

// Off also means no delay: frame 100 would be silent if the look-ahead still applied.
TEST(PeakLimiterNode, OffPassesTheSignalUnchanged) {
  audio::PeakLimiterNode node;
  auto block = ConstantBlock(512, 1.5f, -0.3f);
  Process(node, block);
  EXPECT_EQ(block.getSample(0, 100), 1.5f);
  EXPECT_EQ(block.getSample(1, 511), -0.3f);
}

TEST(PeakLimiterNode, OnItDelaysAndLimitsEachChannelAndMetersTheResult) {
  LevelReports reports;
  audio::PeakLimiterNode node;
  node.setNodeId(3);
  node.Switch(true);
  float peak = 0.0f;
  // Past the meter's window of 51 blocks, so the delay's silence no longer counts.
  for (int b = 0; b < 60; ++b) {
    auto block = ConstantBlock(512, 2.0f, 0.5f);
    Process(node, block);
    if (b == 0) {
      EXPECT_EQ(block.getSample(0, 0), 0.0f);  // the look-ahead delay
    }
    peak = std::max(peak, block.getMagnitude(0, 0, 512));
    // The 882 samples of delay end 370 frames into block 1, so from block 2 on no start-up silence
    // is left.
    if (b >= 2) {
      EXPECT_EQ(block.getSample(1, 511), 0.5f);  // the quiet channel has its own limiter
    }
  }
  EXPECT_LE(peak, 0.98f);
  ASSERT_TRUE(reports.last());
  EXPECT_EQ(reports.last()->id, 3);
  EXPECT_LE(node.peaks().left, 0.98f);
  EXPECT_NEAR(reports.last()->left, 0.98f, 1e-3f);
  EXPECT_NEAR(reports.last()->right, 0.5f, 1e-3f);
}

TEST(PeakLimiterNode, AResetRequestTakesEffectAtTheNextBlock) {
  audio::PeakLimiterNode node;
  node.Switch(true);
  // 1024 frames fill the 882-sample delay line, so without the reset the next block would begin
  // with 0.9.
  auto loud = ConstantBlock(1024, 0.9f, 0.9f);
  Process(node, loud);
  node.resetPeakLimiter();
  auto next = ConstantBlock(1024, 0.5f, 0.5f);
  Process(node, next);
  // Fresh delay line: the first look-ahead's worth of samples is silence again.
  EXPECT_EQ(next.getSample(0, 881), 0.0f);
  EXPECT_EQ(next.getSample(0, 882), 0.5f);
}

// 20 ms is 882 samples at 44100 Hz and 441 at 22050. The limiters refuse 48000 and keep 882; the
// node's own sampleRate() stays at 44100 throughout.
TEST(PeakLimiterNode, PrepareRetimesOnlyForRatesUpToTheCreationRate) {
  audio::PeakLimiterNode node;
  node.prepareToPlay(48000, 512);
  EXPECT_EQ(node.limiter(0).getLimiterDelay(), 882);
  node.prepareToPlay(22050, 512);
  EXPECT_EQ(node.limiter(0).getLimiterDelay(), 441);
  EXPECT_EQ(node.limiter(1).getLimiterDelay(), 441);
  EXPECT_EQ(node.sampleRate(), 44100);
}

TEST(PeakLimiterNode, DrivesTheClockWhilePlaying) {
  std::vector<double> progress;
  audio::EngineCallbacks::mPlayProgressHandler = [&](double seconds) {
    progress.push_back(seconds);
  };
  audio::PeakLimiterNode node;
  auto block = ConstantBlock(441, 0.0f, 0.0f);
  Process(node, block);
  EXPECT_TRUE(progress.empty());
  node.start();
  Process(node, block);
  Process(node, block);
  // 441 frames last 0.01 s. Progress gives the time at the start of a block, so two blocks report
  // 0.0 and 0.01 while the clock already stands at 0.02.
  EXPECT_EQ(progress, (std::vector<double>{0.0, 0.01}));
  EXPECT_DOUBLE_EQ(node.getCurrentTime(), 0.02);
  node.setDuration(1.5);
  EXPECT_EQ(node.duration(), 66150);
  // The handler refers to a local vector, so it must be removed before the test returns.
  audio::EngineCallbacks::mPlayProgressHandler = nullptr;
}

// Records what the node passes to the link, with the peak taken from the left channel alone. A
// test sets hostPlaying to make the node mute its output.
class FakeLink : public audio::HostLinkHook {
 public:
  void beforeLimiting(const juce::AudioBuffer<float>& buffer, bool playing, double) override {
    seenPeak = buffer.getMagnitude(0, 0, buffer.getNumSamples());
    seenPlaying = playing;
  }
  bool silencesLocalOutput() const override { return hostPlaying; }

  float seenPeak = 0.0f;
  bool seenPlaying = false;
  bool hostPlaying = false;
};

TEST(PeakLimiterNode, TheLinkHearsTheBlockBeforeLimitingAndCanSilenceTheOutput) {
  FakeLink link;
  audio::PeakLimiterNode node;
  node.setHostLink(&link);
  node.Switch(true);
  node.start();
  auto block = ConstantBlock(256, 1.5f, 1.5f);
  Process(node, block);
  EXPECT_EQ(link.seenPeak, 1.5f);
  EXPECT_TRUE(link.seenPlaying);
  link.hostPlaying = true;
  // At 1024 frames the block outlasts the look-ahead, so its zeros cannot merely be the delay's
  // silence.
  auto next = ConstantBlock(1024, 0.5f, 0.5f);
  Process(node, next);
  EXPECT_EQ(next.getMagnitude(0, 1024), 0.0f);
  node.setHostLink(nullptr);
}

}  // namespace
}  // namespace cantiva::test
