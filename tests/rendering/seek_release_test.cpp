/*
 * Calls the seek and release handlers directly on a state filled by hand and checks what they
 * leave in it. A seek reorders the waiting fragments and sends no answer; a release empties the
 * state and answers each time.
 */
#include "fastspeech_singing_v3.pb.h"
#include "fragment_builder.h"
#include "handler_fixture.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/wr_seek_release_handlers.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;

class SeekReleaseTest : public test::HandlerFixture {
 protected:
  // A fragment spanning start .. start + 2.3 s, waiting.
  void Wait(double start, uint64_t hash) {
    auto fragment = test::MakeFragment({start, start + 2.0});
    fragment->SetHashId(hash);
    state_.wait_queues[work_rendering::SingingTask].append(fragment);
  }

  void Seek(const QMap<QString, QVariant>& parameters) {
    seek_.handle(state_, Request(Request::SeekPos, parameters));
  }

  WRSeekPosHandler seek_;
  WRReleaseHandler release_;
};

TEST_F(SeekReleaseTest, ASeekOrdersTheWaitingFragmentsAroundThePosition) {
  Wait(2, 2);
  Wait(20, 20);
  Wait(12, 12);
  Seek({{rendering_keys::kPlayPos, 10.0}});
  // At 10 s the fragments starting at 12 and 20 come first, in order; the one from 2 to 4.3 s is
  // already past and goes last.
  EXPECT_EQ(Waiting(), (QList<uint64_t>{12, 20, 2}));
  // Without a position the last one holds.
  Wait(11, 11);
  Seek({});
  EXPECT_EQ(Waiting(), (QList<uint64_t>{11, 12, 20, 2}));
  Seek({{rendering_keys::kPlayPos, 0.0}});
  // At 0 nothing lies behind the position, so the order is by start alone.
  EXPECT_EQ(Waiting(), (QList<uint64_t>{2, 11, 12, 20}));
  EXPECT_TRUE(responses_.isEmpty());
}

TEST_F(SeekReleaseTest, AReleaseEmptiesEveryStateAndAnswersReleased) {
  Fragment(1, 1, 10);
  // Takes its fragment from the front of the first wait queue, so the line above has to queue one
  // first.
  state_.pattern_fragment_lists.insert(PatternID(1), {state_.wait_queues.first().first()});
  state_.result_cache.Put("10_wave", std::make_shared<Nesko::Singing::WaveReply>());
  engine_.AddAISingerFragment(1, 7, {});
  state_.target.work = std::make_shared<Work>();
  FindPlugin<WRStatisticsPlugin>(state_.plugins, WRStatisticsPlugin::kKey)->BeginStatistics();
  // The second round shows that releasing an already empty state works too and still sends its own
  // Released answer, hence round + 1.
  for (int round = 0; round < 2; ++round) {
    // The second release meets the interrupt flag the first one set.
    release_.handle(state_, Request(Request::Release));
    EXPECT_TRUE(Waiting().isEmpty());
    EXPECT_TRUE(Running().isEmpty());
    EXPECT_TRUE(state_.pattern_fragment_lists.isEmpty());
    EXPECT_EQ(state_.result_cache.size(), 0);
    EXPECT_FALSE(state_.result_cache.Get("10_wave"));
    EXPECT_TRUE(state_.interrupt_flag);
    EXPECT_TRUE(engine_.FragmentsOf(1, 7).isEmpty());
    EXPECT_FALSE(state_.target.work);
    EXPECT_EQ(ResponsesOf(Response::Released).size(), round + 1);
  }
  // The measurement was dropped without an event.
  EXPECT_TRUE(TakeAnalytics().isEmpty());
}

}  // namespace
}  // namespace cantiva
