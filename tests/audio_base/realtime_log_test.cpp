/*
 * Writes lines through the logging macro and checks that they wait in a fixed ring until drained,
 * by hand or by the drainer's thread, before they reach the logger. The ring is one instance
 * shared by the tests, so each drains it first to keep leftovers out of its counts.
 */
#include "audio/realtime_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "allocation_counter.h"
#include "log_capture.h"

namespace {

TEST(RealtimeLog, LinesReachTheLoggerWhenDrainedWithTheirValues) {
  audio::RealtimeLog::instance().drain();
  cantiva::test::LogCapture capture;
  {
    cantiva::test::ScopedAllocationCounter counter;
    AUDIO_RT_LOG(INFO) << "Fragment size " << 3 << " error : (" << 1.5f << ", " << 2.25f << ")";
    AUDIO_RT_LOG(ERROR) << "Not play fragment";
    // Queueing a line, numbers included, must not allocate, as a real-time thread cannot afford to
    // wait for the heap.
    EXPECT_EQ(counter.count(), 0u);
  }
  EXPECT_FALSE(capture.Contains(google::GLOG_INFO, "Fragment size"));
  EXPECT_EQ(audio::RealtimeLog::instance().drain(), 2u);
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "Fragment size 3 error : (1.5, 2.25)"));
  EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, "Not play fragment"));
}

TEST(RealtimeLog, AFullRingDropsAndCounts) {
  auto& log = audio::RealtimeLog::instance();
  log.drain();
  // The drop count carries over from earlier use, so only its growth is compared.
  const auto dropped = log.dropped();
  for (std::size_t i = 0; i < audio::RealtimeLog::kCapacity + 5; ++i) {
    AUDIO_RT_LOG(INFO) << "line " << static_cast<int>(i);
  }
  EXPECT_EQ(log.dropped() - dropped, 5u);
  cantiva::test::LogCapture capture;
  EXPECT_EQ(log.drain(), audio::RealtimeLog::kCapacity);
  EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "line 1023"));
  EXPECT_FALSE(capture.Contains(google::GLOG_INFO, "line 1024"));
}

TEST(RealtimeLog, LongLinesAreCut) {
  auto& log = audio::RealtimeLog::instance();
  log.drain();
  cantiva::test::LogCapture capture;
  const std::string long_text(500, 'x');
  AUDIO_RT_LOG(INFO) << long_text.c_str() << 42;
  log.drain();
  ASSERT_EQ(capture.records().size(), 1u);
  // The text fills up within the x's, so the 42 after them leaves no trace.
  EXPECT_EQ(capture.records()[0].text, std::string(audio::RealtimeLog::kTextCapacity, 'x'));
}

}  // namespace

namespace {

// The drainer writes queued lines on its own thread.
TEST(RealtimeLogDrainer, WritesQueuedLinesWithoutBeingAsked) {
  audio::RealtimeLog::instance().drain();
  cantiva::test::LogCapture capture;
  {
    audio::RealtimeLogDrainer drainer(std::chrono::milliseconds(1));
    AUDIO_RT_LOG(INFO) << "Wave on";
    // Polls for some five seconds before giving up, but stops as soon as the line appears.
    for (int i = 0; i < 5000 && !capture.Contains(google::GLOG_INFO, "Wave on"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(capture.Contains(google::GLOG_INFO, "Wave on"));
  }
}

}  // namespace
