/*
 * Raises a real SIGTERM in the test process and checks that TerminationSignal turns it into a
 * single callback, and that destroying the object restores the default action.
 */
#include "view/shell/termination_signal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "event_wait.h"

namespace cantiva {
namespace {

void (*CurrentTermAction())(int) {
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  return current.sa_handler;
}

TEST(TerminationSignalTest, SigtermLeavesOnceThroughTheEventLoopThenTheOldActionIsBack) {
  int left = 0;
  {
    TerminationSignal termination([&left] { ++left; });
    // Must stop the test on failure: under the default action the raise below would end the whole
    // test process.
    ASSERT_TRUE(termination.installed());
    ASSERT_EQ(::raise(SIGTERM), 0);
    // Nothing runs inside the handler: the leave waits for the event loop.
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(test::ServeEventsUntil([&left] { return left == 1; }, 5000));
    ASSERT_EQ(::raise(SIGTERM), 0);
    // The condition never holds, so events are served for the full time and a second leave would
    // show.
    test::ServeEventsUntil([] { return false; }, 100);
    EXPECT_EQ(left, 1);
  }
  EXPECT_EQ(CurrentTermAction(), SIG_DFL);
}

}  // namespace
}  // namespace cantiva
