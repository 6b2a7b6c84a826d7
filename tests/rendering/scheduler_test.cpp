/*
 * Checks which waiting fragment the scheduler starts next and how many calls it lets overlap.
 * StartOrder() fills both wait queues under rendering_mutex, wakes the scheduler and records each
 * start through the on_task_started hook, while the last test measures the overlap with a full
 * play request.
 */
#include <QTest>

#include "fragment_builder.h"
#include "provider_fixture.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;
using work_rendering::ParameterTask;
using work_rendering::SingingTask;

class SchedulerTest : public test::ProviderFixture {
 protected:
  // Queues `singing` and `parameter` fragments at once and returns the order in which the
  // scheduler starts their tasks ('S' or 'P'). The tasks find the interrupt flag set and
  // return at once, so the six slots stay taken.
  QString StartOrder(int singing, int parameter) {
    QString order;
    {
      std::lock_guard lock(state().rendering_mutex);
      state().interrupt_flag = true;
      state().on_task_started = [&order](work_rendering::WRTaskType type, const FragmentFeature&) {
        order.append(type == SingingTask ? 'S' : 'P');
      };
      unsigned long hash = 1;
      for (int i = 0; i < singing; ++i) {
        auto fragment = test::MakeFragment({0.5});
        fragment->SetHashId(hash++);
        state().wait_queues[SingingTask].append(fragment);
      }
      for (int i = 0; i < parameter; ++i) {
        auto fragment = test::MakeFragment({0.5});
        fragment->SetHashId(hash++);
        state().wait_queues[ParameterTask].append(fragment);
      }
    }
    state().wake_up.notify_all();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      std::lock_guard lock(state().rendering_mutex);
      return order.size() >= 6;
    }));
    std::lock_guard lock(state().rendering_mutex);
    // The hook writes to the local order, so it must be gone before this function returns.
    state().on_task_started = nullptr;
    return order;
  }
};

TEST_F(SchedulerTest, TheLongerQueueGoesFirstAndSingingWinsTies) {
  StartProvider();
  // With 1 and 5 waiting, parameter leads until four are gone; at 1 to 1 singing wins the tie, and
  // the last parameter task follows.
  EXPECT_EQ(StartOrder(1, 5), "PPPPSP");
}

TEST_F(SchedulerTest, EqualQueuesAlternate) {
  StartProvider();
  // 3 to 3 goes to singing, 2 to 3 to parameter, 2 to 2 to singing again, and so on.
  EXPECT_EQ(StartOrder(3, 3), "SPSPSP");
}

TEST_F(SchedulerTest, NoMoreThanSixCallsAreInFlight) {
  for (int i = 0; i < 12; ++i) AddPattern({{0, 480, 60 + i, "啦"}}, i * 7680, 100 + i);
  // Twelve fragments are twice the six slots, and the delay makes their calls overlap long enough
  // to reach the peak of six.
  server_->control().SetDelay(synth::SynthMethod::kFetchBaseMetadataInput,
                              std::chrono::milliseconds(150));
  StartProvider();
  Send(Request::Singing);
  ASSERT_TRUE(WaitForResponses(Response::AllSingingDone));
  EXPECT_EQ(CallsOf(synth::SynthMethod::kFetchWave), 12);
  EXPECT_EQ(server_->control().peak_concurrency(), 6);
}

}  // namespace
}  // namespace cantiva
