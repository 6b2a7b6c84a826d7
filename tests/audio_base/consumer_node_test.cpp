/*
 * Drives a playback clock block by block and records what arrives in the static progress and end
 * slots. Each block reports its first position in seconds, moves the position on by its length,
 * and signals the end once that has passed a nonzero duration.
 */
#include "audio/consumer_node.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/engine_callbacks.h"

namespace {

// The clock leaves the processing to the node built on it.
class Clock : public audio::ConsumerNode {
 public:
  void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

struct ClockCase {
  int duration;
  int start;
  int block;
  std::vector<double> reports;  // in samples
  std::vector<bool> ended;      // after each block
};

class ConsumerNodeTest : public ::testing::TestWithParam<ClockCase> {
 protected:
  void SetUp() override {
    audio::EngineCallbacks::mPlayProgressHandler = [this](double s) { progress_.push_back(s); };
    audio::EngineCallbacks::mPlayEndHandler = [this] { ++ends_; };
  }
  // The handlers capture `this` and the slots are static, so they must be emptied before the
  // fixture goes.
  void TearDown() override {
    audio::EngineCallbacks::mPlayProgressHandler = nullptr;
    audio::EngineCallbacks::mPlayEndHandler = nullptr;
  }
  std::vector<double> progress_;
  int ends_ = 0;
};

TEST_P(ConsumerNodeTest, ReportsTheFirstSampleOfEachBlockAndTheEnd) {
  const ClockCase& c = GetParam();
  Clock clock;
  clock.setDuration(c.duration);
  clock.setPosition(c.start);
  int ends_expected = 0;
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    clock.playCallback(c.block);
    ASSERT_EQ(progress_.size(), i + 1);
    // The case sets no rate, so the default of 44100 applies.
    EXPECT_DOUBLE_EQ(progress_[i], c.reports[i] / 44100.0);
    ends_expected += c.ended[i] ? 1 : 0;
    EXPECT_EQ(ends_, ends_expected) << "block " << i;
  }
  EXPECT_EQ(clock.getPosition(), c.start + c.block * static_cast<int>(c.reports.size()));
}

// With a duration of 1000 and a start at 900, the first block ends at 1412 and signals the end,
// and the next one signals it again. A duration of 0 gives no end at all.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ConsumerNodeTest,
    ::testing::Values(ClockCase{0, 0, 512, {0, 512, 1024}, {false, false, false}},
                      ClockCase{1000, 900, 512, {900, 1412}, {true, true}},
                      ClockCase{1000, 0, 512, {0, 512}, {false, true}}));

TEST(ConsumerNode, ProgressWithoutHandlerIsDropped) {
  Clock clock;
  clock.setDuration(1);
  clock.playCallback(512);
  EXPECT_EQ(clock.getPosition(), 512);
}

}  // namespace
