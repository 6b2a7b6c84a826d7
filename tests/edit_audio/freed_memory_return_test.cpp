/*
 * Checks that a requested hand-back of freed memory waits until the global thread pool is idle,
 * and that it can be requested again afterwards. A held task keeps the pool busy until the test
 * releases it, and the callback records what it saw at the moment it ran.
 */
#include "view/edit/audio/freed_memory_return.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>
#include <future>

#include "event_wait.h"

namespace cantiva::test {
namespace {

constexpr int kWaitMs = 5000;
// Long enough for a hand-back that does not wait for the pool to have run.
constexpr int kEarlyHandBackMs = 200;

// A task on the global pool that runs until the test lets it end.
class HeldPoolTask {
 public:
  HeldPoolTask() {
    QThreadPool::globalInstance()->start([this, release = release_.get_future().share()] {
      started_.set_value();
      release.wait();
      done_ = true;
    });
    // Returns only once the task occupies a pool thread, so a request made after construction
    // finds the pool busy.
    started_.get_future().wait();
  }
  ~HeldPoolTask() { Release(); }

  void Release() {
    // A promise can be set only once; the flag lets the destructor call this after the test
    // already has.
    if (!released_) release_.set_value();
    released_ = true;
  }
  bool done() const { return done_; }

 private:
  std::promise<void> started_;
  std::promise<void> release_;
  bool released_ = false;
  std::atomic<bool> done_ = false;
};

TEST(FreedMemoryReturnTest, MemoryIsHandedBackOnlyOnceThePoolsWorkHasEnded) {
  HeldPoolTask task;
  std::atomic<bool> task_done_at_hand_back = false;
  // No thread count is -1, so the check for 0 passes only if the callback ran.
  std::atomic<int> busy_threads_at_hand_back = -1;
  FreedMemoryReturn hand_back([&] {
    task_done_at_hand_back = task.done();
    busy_threads_at_hand_back = QThreadPool::globalInstance()->activeThreadCount();
  });

  hand_back.Request();
  EXPECT_FALSE(ServeEventsUntil([&] { return hand_back.returned() > 0; }, kEarlyHandBackMs));
  task.Release();

  ASSERT_TRUE(ServeEventsUntil([&] { return hand_back.returned() == 1; }, kWaitMs));
  EXPECT_TRUE(task_done_at_hand_back);
  EXPECT_EQ(busy_threads_at_hand_back, 0);
}

TEST(FreedMemoryReturnTest, EachRequestAfterAHandBackHandsBackAgain) {
  std::atomic<int> hand_backs = 0;
  FreedMemoryReturn hand_back([&] { ++hand_backs; });
  for (int request = 1; request <= 2; ++request) {
    hand_back.Request();
    ASSERT_TRUE(ServeEventsUntil([&] { return hand_back.returned() == request; }, kWaitMs));
    EXPECT_EQ(hand_backs, request);
  }
}

}  // namespace
}  // namespace cantiva::test
