/*
 * Checks how reports posted on one thread come out as signals on the thread that owns the pump.
 * Posting neither allocates nor emits by itself; the signals appear once the receiving thread
 * serves its events. Positions collapse to the newest one, while levels queue in order up to a
 * fixed room.
 */
#include "view/edit/audio/engine_report_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

#include "allocation_counter.h"

namespace cantiva::test {
namespace {

void DeliverPending() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

TEST(EngineReportPumpTest, ReportsLeaveTheirThreadWithoutAllocatingAndArriveHere) {
  EngineReportPump pump;
  QSignalSpy positions(&pump, &EngineReportPump::PositionReported);
  QSignalSpy levels(&pump, &EngineReportPump::LevelReported);
  // Starts at 1, so the check for 0 also proves that the thread stored its count.
  size_t allocations = 1;
  std::thread audio_thread([&] {
    ScopedAllocationCounter counter;
    for (int block = 1; block <= 100; ++block) {
      pump.PostPosition(block * 0.01);
      pump.PostLevel(block, 0.5f, 0.25f);
    }
    allocations = counter.count();
  });
  audio_thread.join();
  EXPECT_EQ(allocations, 0u);
  // All posting has ended, but this thread has served no events yet.
  EXPECT_EQ(positions.count(), 0);
  ASSERT_TRUE(positions.wait(5000));
  DeliverPending();
  // Only the newest position counts; every level arrives, in order.
  ASSERT_EQ(positions.count(), 1);
  EXPECT_DOUBLE_EQ(positions.at(0).at(0).toDouble(), 1.0);
  ASSERT_EQ(levels.count(), 100);
  EXPECT_EQ(levels.at(0).at(0).toInt(), 1);
  EXPECT_EQ(levels.at(99).at(0).toInt(), 100);
  EXPECT_FLOAT_EQ(levels.at(99).at(2).toFloat(), 0.25f);

  // Later reports wake this thread again.
  pump.PostPosition(2.0);
  ASSERT_TRUE(positions.wait(5000));
  EXPECT_DOUBLE_EQ(positions.at(1).at(0).toDouble(), 2.0);
}

TEST(EngineReportPumpTest, LevelsBeyondTheQueuesRoomAreDropped) {
  EngineReportPump pump;
  QSignalSpy levels(&pump, &EngineReportPump::LevelReported);
  // No events are served during the loop, so nothing empties the queue and the last 10 posts find
  // it full.
  for (size_t i = 0; i < EngineReportPump::kLevelCapacity + 10; ++i) {
    pump.PostLevel(static_cast<int>(i), 0, 0);
  }
  ASSERT_TRUE(levels.wait(5000));
  DeliverPending();
  EXPECT_EQ(static_cast<size_t>(levels.count()), EngineReportPump::kLevelCapacity);
}

}  // namespace
}  // namespace cantiva::test
