/*
 * Checks the order in which waiting fragments are taken and which fragments may enter a queue at
 * all. Both plugins are called directly on local queues, with no provider, thread or lock. In the
 * sort tests the hash mostly equals the start second, so the expected lists read as start times.
 */
#include <gtest/gtest.h>

#include "fastspeech_singing_v3.pb.h"
#include "fragment_builder.h"
#include "models/rendering/plugins/wr_enqueue_task_plugin.h"
#include "models/rendering/plugins/wr_sort_plugin.h"

namespace cantiva {
namespace {

using work_rendering::ParameterTask;
using work_rendering::SingingTask;

// A fragment spanning start .. start + 2.3 s (syllables at start and start + 2).
std::shared_ptr<FragmentFeature> Span(double start, uint64_t hash, double real_start = 0) {
  auto fragment = test::MakeFragment({start, start + 2.0}, PatternID(), real_start);
  fragment->SetHashId(hash);
  return fragment;
}

QList<uint64_t> Hashes(const FragmentList& queue) {
  QList<uint64_t> hashes;
  for (const auto& fragment : queue) hashes.append(fragment->GetHashId());
  return hashes;
}

TEST(SortPluginTest, UnderThePositionThenAheadThenPassed) {
  WaitQueues queues;
  // At 10 s the fragment from 9 to 11.3 is under the position and goes first. Those at 12 and 20
  // lie ahead, nearest first, and the one ending at 4.3 has passed.
  queues[SingingTask] = {Span(2, 2), Span(20, 20), Span(12, 12), Span(9, 9)};
  WRSortPlugin sort;
  sort.SetCurPos(10.0);
  sort.Sort(queues);
  EXPECT_EQ(Hashes(queues[SingingTask]), (QList<uint64_t>{9, 12, 20, 2}));
}

TEST(SortPluginTest, PassedFragmentsGoLastByTheirStartNotByTheirDistance) {
  WaitQueues queues;
  // At 30 s only 29 is under the position and 40 is ahead. The passed ones follow as 2, 9, 12, 20;
  // by distance they would be 20, 12, 9, 2.
  queues[SingingTask] = {Span(12, 12), Span(40, 40), Span(2, 2),
                         Span(29, 29), Span(20, 20), Span(9, 9)};
  WRSortPlugin sort;
  sort.SetCurPos(30.0);
  sort.Sort(queues);
  EXPECT_EQ(Hashes(queues[SingingTask]), (QList<uint64_t>{29, 40, 2, 9, 12, 20}));
}

TEST(SortPluginTest, FragmentsUnderThePositionGoByTheirStartInTheirPattern) {
  WaitQueues queues;
  // Song time 9 .. 11.3 (pattern at 8 s, start 1) and 8 .. 10.3 (pattern at 3 s, start 5).
  queues[ParameterTask] = {Span(5, 1, 3.0), Span(1, 2, 8.0)};
  WRSortPlugin sort;
  sort.SetCurPos(9.5);
  // Holds only when the pattern's position is added: 5 to 7.3 misses 9.5, while 8 to 10.3 contains
  // it.
  EXPECT_TRUE(sort.IsInFragment(queues[ParameterTask][0]));
  sort.Sort(queues);
  // Both contain 9.5, so the start within the pattern decides: 1 comes before 5, although the
  // other fragment begins earlier in the song.
  EXPECT_EQ(Hashes(queues[ParameterTask]), (QList<uint64_t>{2, 1}));
}

class EnqueuePluginTest : public ::testing::Test {
 protected:
  WaitQueues queues_;
  RunningTaskMaps running_;
  WREnqueueTaskPlugin enqueue_;
};

TEST_F(EnqueuePluginTest, CompleteFragmentsAreNotQueued) {
  const auto fragment = Span(0, 5);
  fragment->base_reply_ = std::make_shared<Nesko::Singing::MetadataReply>();
  fragment->addition_reply_ = std::make_shared<Nesko::Singing::MetadataReply>();
  enqueue_.EmitFragmentToTaskQueue(ParameterTask, queues_, running_, fragment);
  // Without its wave reply it still needs a parameter task.
  EXPECT_EQ(queues_.value(ParameterTask).size(), 1);
  fragment->wave_reply_ = std::make_shared<Nesko::Singing::WaveReply>();
  enqueue_.EmitFragmentToTaskQueue(SingingTask, queues_, running_, fragment);
  // The entry under ParameterTask does not block another type, so the queue stays empty because
  // all three replies are present.
  EXPECT_TRUE(queues_.value(SingingTask).isEmpty());
}

TEST_F(EnqueuePluginTest, AHashWaitingOrRunningUnderTheTypeIsNotQueuedAgain) {
  const auto waiting = Span(0, 5);
  enqueue_.EmitFragmentToTaskQueue(SingingTask, queues_, running_, waiting);
  enqueue_.EmitFragmentToTaskQueue(SingingTask, queues_, running_, Span(0, 5));
  ASSERT_EQ(queues_.value(SingingTask).size(), 1);
  // Pointers are compared: the object queued first stays and the later one with the same hash is
  // dropped.
  EXPECT_EQ(queues_.value(SingingTask).front(), waiting);

  // Running tasks are keyed by hash, so a different object with hash 6 counts as the same work.
  running_[ParameterTask].insert(6, Span(3, 6));
  enqueue_.EmitFragmentToTaskQueue(ParameterTask, queues_, running_, Span(3, 6));
  EXPECT_TRUE(queues_.value(ParameterTask).isEmpty());
  // The other type does not count.
  enqueue_.EmitFragmentToTaskQueue(SingingTask, queues_, running_, Span(3, 6));
  EXPECT_EQ(queues_.value(SingingTask).size(), 2);
}

}  // namespace
}  // namespace cantiva
