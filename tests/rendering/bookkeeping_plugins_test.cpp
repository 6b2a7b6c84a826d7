/*
 * Checks how replies, flags and engine audio move between fragments, the result cache, the running
 * map and the per-pattern fragment lists, by calling the rendering plugins directly. Fragments are
 * built by hand with their replies present or absent. Each test has its own cache, lists and
 * RecordingEngine, which is installed as the RenderingEngine instance so that audio added on the
 * way can be counted and looked up. Many cases turn on a fragment's identity: a changed pitch
 * makes it a different fragment, while a separate object with the same notes still matches.
 */
#include <gtest/gtest.h>

#include "fastspeech_singing_v3.pb.h"
#include "fragment_builder.h"
#include "models/rendering/fragment_hash.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/plugins/wr_cleaning_pattern_group_plugin.h"
#include "models/rendering/plugins/wr_delivery_task_plugin.h"
#include "models/rendering/plugins/wr_merge_fragment_plugin.h"
#include "models/rendering/plugins/wr_pattern_info_plugin.h"
#include "models/rendering/result_cache_keys.h"
#include "recording_engine.h"
#include "song_builder.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

using Nesko::Singing::MetadataReply;
using Nesko::Singing::RapMetadataReply;
using Nesko::Singing::WaveReply;
using work_rendering::ParameterTask;
using work_rendering::SingingTask;

// The four ids differ, so that a mixed-up field shows. FragmentsOf(2, 9) in the tests asks for the
// audio track and audio pattern ids set here.
PatternID EnginePattern() {
  PatternID id;
  id.pattern_ptr_id = 5;
  id.track_id.track_ptr_id = 3;
  id.audio_track_id = 2;
  id.audio_pattern_id = 9;
  return id;
}

// A fragment with its identities computed and, on request, every reply present.
std::shared_ptr<FragmentFeature> Fragment(const QList<double>& starts, bool complete,
                                          int pitch = 60) {
  auto fragment = test::MakeFragment(starts, EnginePattern(), 0, pitch);
  // The hash depends on the notes, so it is computed once they are in place; the tests use it as
  // the key in the running map and the fragment infos. Cache keys are built from the cache id
  // instead, which is the wave hash.
  fragment->SetHashId(ComputeFragmentHash(fragment));
  fragment->SetCacheId(fragment->GetWaveHashId());
  if (complete) {
    // Eight phones are more than the five a reply needs before fades are taken from it.
    fragment->base_reply_ = test::MakePhoneReply<MetadataReply>(8);
    // Empty messages are enough, since the tests compare reply pointers and flags rather than
    // contents.
    fragment->addition_reply_ = std::make_shared<MetadataReply>();
    fragment->wave_reply_ = std::make_shared<WaveReply>();
    // Four bytes make the wave data non-empty, which is enough for the recording engine to accept
    // it.
    fragment->wave_reply_->set_wavedata("RIFF");
  }
  return fragment;
}

class BookkeepingTest : public ::testing::Test {
 protected:
  // Must stay declared before scoped_engine_, which is given its address: members are destroyed in
  // reverse order, so the override ends while the engine still exists.
  test::RecordingEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
  ResultCache cache_{kResultCacheCapacity};
  PatternFragmentLists lists_;
  // No work: what goes into the work's stores is seen end to end.
  const RenderingTarget target_;
};

TEST_F(BookkeepingTest, FragmentInfosRecordTheGapsAroundAFragment) {
  const auto work = test::MakeWork();
  // Four seconds at 120 BPM.
  const auto pattern = std::make_shared<SingPattern>(960, 3840);
  // The last note starts at 2.2 and the fragment is expected to end at 2.5, so that note counts
  // for 0.3 s.
  const auto fragment = Fragment({1.0, 2.2}, false);
  // Both variables are updated by the call and carry over to the pattern's next fragment: where
  // the previous one ended, and the key for the next gap.
  double previous_end = 0;
  int gap_key = 0;
  // With the last argument true, the gap behind the fragment, from 2.5 to the pattern's end at
  // 4.0, is expected as well.
  WRPatternInfoPlugin().ResetPatternFragmentInfo(pattern, *work, fragment, previous_end, gap_key,
                                                 true);
  const auto& infos = pattern->GetFragmentsInfo();
  ASSERT_EQ(infos.size(), 3);
  // A missing key returns from this lambda alone, so the remaining expectations still run.
  const auto expect = [&](uint64_t key, double start, double end, bool success) {
    ASSERT_TRUE(infos.contains(key)) << key;
    EXPECT_DOUBLE_EQ(infos[key].start_time, start) << key;
    EXPECT_DOUBLE_EQ(infos[key].end_time, end) << key;
    EXPECT_EQ(infos[key].success, success) << key;
  };
  // Gaps take the keys 0 and 1 in order and count as successful, while the unsung fragment is
  // keyed by its hash and does not. Times run from the pattern's own start: it sits at tick 960,
  // yet the first gap begins at 0.0.
  expect(0, 0.0, 1.0, true);
  expect(fragment->GetHashId(), 1.0, 2.5, false);
  expect(1, 2.5, 4.0, true);
}

// The first fragment ends at 2.0 + 0.3 = 2.3, after the second one's own start of 2.0. The second
// call sees 2.3 in previous_end and takes that as the start, so the two infos do not overlap.
TEST_F(BookkeepingTest, AnOverlappingFragmentStartsWhereThePreviousEnds) {
  const auto work = test::MakeWork();
  const auto pattern = std::make_shared<SingPattern>(0, 3840);
  const auto first = Fragment({1.0, 2.0}, false);
  const auto second = Fragment({2.0, 3.0}, false, 64);
  double previous_end = 0;
  int gap_key = 0;
  WRPatternInfoPlugin plugin;
  plugin.ResetPatternFragmentInfo(pattern, *work, first, previous_end, gap_key, false);
  plugin.ResetPatternFragmentInfo(pattern, *work, second, previous_end, gap_key, false);
  EXPECT_DOUBLE_EQ(pattern->GetFragmentsInfo()[second->GetHashId()].start_time, 2.3);
}

// A power edit changes the wave but neither the base nor the addition reply, so those two are
// reused and the fragment has to be sung again. The second fragment is unedited and keeps its wave
// and its place in the engine.
TEST_F(BookkeepingTest, MergeKeepsWhatThePowerEditLeftValid) {
  const auto old_fragment = Fragment({0.5, 1.0}, true);
  int error = 0;
  old_fragment->set_is_set_base(true);
  old_fragment->set_is_set_addition(true);
  old_fragment->set_fragment_id(AddFragmentAudioToEngine(old_fragment, error));
  old_fragment->set_is_set_audio(true);
  const auto untouched = Fragment({3.0, 3.5}, true, 67);
  untouched->set_is_set_audio(true);
  untouched->set_fragment_id(AddFragmentAudioToEngine(untouched, error));
  lists_.insert(EnginePattern(), {old_fragment, untouched});

  // New objects with the same notes as the old ones, as if the pattern had been split into
  // fragments again; the test sets no hash on them.
  FragmentList fresh = {test::MakeFragment({0.5, 1.0}, EnginePattern()),
                        test::MakeFragment({3.0, 3.5}, EnginePattern(), 0, 67)};
  fresh[0]->Curve(CurveType::kPower)[4] = 0.5f;
  WRMergeFragmentPlugin().MergeFragment(EnginePattern(), lists_, fresh, target_);

  EXPECT_EQ(fresh[0]->base_reply_, old_fragment->base_reply_);
  EXPECT_EQ(fresh[0]->addition_reply_, old_fragment->addition_reply_);
  EXPECT_EQ(fresh[0]->get_fragment_id(), old_fragment->get_fragment_id());
  EXPECT_FALSE(fresh[0]->wave_reply_);
  EXPECT_FALSE(fresh[0]->is_set_audio());
  EXPECT_EQ(fresh[1]->wave_reply_, untouched->wave_reply_);
  EXPECT_TRUE(fresh[1]->is_set_audio());
  // The edited fragment's old audio has left the engine, so outdated singing is not heard while
  // the new wave is pending.
  EXPECT_EQ(engine_.FragmentsOf(2, 9), (QSet<long>{untouched->get_fragment_id()}));
}

// Pitch 62 against 60 leaves nothing to reuse. The old fragment loses its replies too, not just
// its place in the list.
TEST_F(BookkeepingTest, MergeDropsEverythingOfAChangedNote) {
  const auto old_fragment = Fragment({0.5, 1.0}, true);
  lists_.insert(EnginePattern(), {old_fragment});
  FragmentList fresh = {test::MakeFragment({0.5, 1.0}, EnginePattern(), 0, 62)};
  WRMergeFragmentPlugin().MergeFragment(EnginePattern(), lists_, fresh, target_);
  EXPECT_FALSE(fresh[0]->base_reply_);
  EXPECT_FALSE(old_fragment->base_reply_);
  EXPECT_FALSE(old_fragment->addition_reply_);
  EXPECT_FALSE(old_fragment->wave_reply_);
}

// Only the audio pattern id differs, 10 against 9, and that is enough for the old key to count as
// gone. The dropped fragment's base flag is cleared as well, for anyone still holding the pointer.
TEST_F(BookkeepingTest, CleaningDropsPatternsWhoseIdentityChanged) {
  const auto fragment = Fragment({0.5}, false);
  fragment->set_is_set_base(true);
  lists_.insert(EnginePattern(), {fragment});
  PatternID moved = EnginePattern();
  moved.audio_pattern_id = 10;
  PatternFragmentLists current;
  current.insert(moved, {});
  WRCleaningPatternGroupPlugin().CleaningPatternGroup(lists_, current);
  EXPECT_TRUE(lists_.isEmpty());
  EXPECT_FALSE(fragment->is_set_base());
}

// Phones in the reply, then whether fades come out and where the fade-in ends.
TEST_F(BookkeepingTest, FadesComeFromThePhonesOnlyWhenTheReplyHasFive) {
  // With five phones the fade-in ends at 0.2 plus the fade's length of 0.05. That length passes
  // through a float, hence the long literal: a plain 0.25 would fail the double comparison. With
  // fewer phones the end stays at 0.2, the first value given to set_fade1.
  const struct {
    int phones;
    double fade_in_end;
  } cases[] = {{0, 0.2}, {4, 0.2}, {5, 0.2 + 0.05000000074505806}};
  for (const auto& c : cases) {
    const auto fragment = Fragment({0.5, 1.0}, true);
    fragment->base_reply_ = test::MakePhoneReply<MetadataReply>(c.phones);
    fragment->set_fade1(0.2, 0.25);
    fragment->set_fade2(0.4, 0.45);
    int error = 0;
    ASSERT_NE(AddFragmentAudioToEngine(fragment, error), -1);
    const EngineFragmentAudio audio = engine_.last_added();
    EXPECT_DOUBLE_EQ(audio.fade_in_end, c.fade_in_end) << c.phones;
    EXPECT_EQ(audio.fade_out_end > audio.fade_out_start, c.phones >= 5) << c.phones;
    EXPECT_DOUBLE_EQ(audio.start, 0.5);
    EXPECT_DOUBLE_EQ(audio.end, 1.0);
    EXPECT_EQ(audio.sample_rate, 48000);
  }
}

// The first read finds no wave, so it sets the base and addition flags and leaves the engine
// alone. Once the wave is cached, a second read of the same fragment completes it and adds its
// audio.
TEST_F(BookkeepingTest, CachedRepliesFillAFragmentAndItsAudioGoesToTheEngine) {
  const auto done = Fragment({0.5, 1.0}, true);
  const unsigned long cache_id = done->GetCacheId();
  cache_.Put(ResultCacheKey(cache_id, CacheStage::kBase), done->base_reply_);
  cache_.Put(ResultCacheKey(cache_id, CacheStage::kAddition), done->addition_reply_);

  const auto fresh = Fragment({0.5, 1.0}, false);
  int error = 0;
  WRCachedPlugin().ReadCacheToFragment(cache_, fresh, cache_id, error, target_);
  EXPECT_EQ(fresh->base_reply_, done->base_reply_);
  EXPECT_TRUE(fresh->is_set_base());
  EXPECT_TRUE(fresh->is_set_addition());
  EXPECT_FALSE(fresh->is_set_audio());

  cache_.Put(ResultCacheKey(cache_id, CacheStage::kWave), done->wave_reply_);
  WRCachedPlugin().ReadCacheToFragment(cache_, fresh, cache_id, error, target_);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(fresh->is_set_audio());
  EXPECT_EQ(engine_.FragmentsOf(2, 9), (QSet<long>{fresh->get_fragment_id()}));

  // A rap fragment does not take a base reply cached under its key.
  const auto rap = Fragment({0.5, 1.0}, false);
  // The cached entry is a MetadataReply where a rap fragment needs a RapMetadataReply, so neither
  // the reply nor the flag may be set.
  rap->is_rap_ = true;
  WRCachedPlugin().ReadCacheToFragment(cache_, rap, cache_id, error, target_);
  EXPECT_FALSE(rap->rap_reply_);
  EXPECT_FALSE(rap->is_set_base());
}

// Nothing is put into the cache here: the wave the engine refuses is the one the fragment already
// carries.
TEST_F(BookkeepingTest, TheEngineRefusingCachedAudioReportsCode11) {
  const auto fragment = Fragment({0.5}, true);
  engine_.refuse = true;
  int error = 0;
  WRCachedPlugin().ReadCacheToFragment(cache_, fragment, fragment->GetCacheId(), error, target_);
  EXPECT_EQ(error, 11);
  EXPECT_FALSE(fragment->is_set_audio());
}

// Adds the running map and an error code that outlives the call, so a test can deliver repeatedly
// and inspect both afterwards.
class DeliveryTest : public BookkeepingTest {
 protected:
  void Deliver(work_rendering::WRTaskType type, std::shared_ptr<FragmentFeature> fragment) {
    WRDeliveryTaskPlugin().DeliveryTask(type, lists_, FragmentList(), running_, cache_, fragment,
                                        error_, target_);
  }

  RunningTaskMap running_;
  int error_ = 0;
};

// The pattern now holds pitch 62 while the result is for pitch 60. The running entry must still
// go, but the result reaches neither the cache nor the engine.
TEST_F(DeliveryTest, AStaleResultOnlyLeavesTheRunningMap) {
  const auto fragment = Fragment({0.5}, true);
  running_.insert(fragment->GetHashId(), fragment);
  lists_.insert(EnginePattern(), {Fragment({0.5}, false, 62)});
  Deliver(SingingTask, fragment);
  EXPECT_TRUE(running_.isEmpty());
  EXPECT_EQ(cache_.size(), 0);
  EXPECT_EQ(engine_.added(), 0);
}

// The list holds another object with the same notes as the running one. The replies have to be
// handed to that object, since it is the one the pattern now uses.
TEST_F(DeliveryTest, TheFragmentThePatternNowHoldsTakesTheResults) {
  const auto running = Fragment({0.5}, true);
  const auto replacement = Fragment({0.5}, false);
  running_.insert(running->GetHashId(), running);
  lists_.insert(EnginePattern(), {replacement});
  Deliver(SingingTask, running);

  EXPECT_EQ(replacement->wave_reply_, running->wave_reply_);
  EXPECT_TRUE(replacement->is_set_base());
  EXPECT_TRUE(replacement->is_set_audio());
  EXPECT_EQ(engine_.FragmentsOf(2, 9), (QSet<long>{replacement->get_fragment_id()}));
  // One entry each for the base, addition and wave replies.
  EXPECT_EQ(cache_.size(), 3);
  EXPECT_TRUE(cache_.Get(ResultCacheKey(running->GetCacheId(), CacheStage::kWave)));

  // A second delivery finds nothing running and changes nothing.
  Deliver(SingingTask, running);
  EXPECT_EQ(engine_.added(), 1);
}

// The fragment does carry a wave reply, so it is the task type that keeps it out of the engine and
// the cache. For a rap fragment the base entry holds the rap reply, even though a base reply is
// present too.
TEST_F(DeliveryTest, AParameterTaskNeverTouchesTheEngineOrCachesTheWave) {
  const auto fragment = Fragment({0.5}, true);
  fragment->is_rap_ = true;
  fragment->rap_reply_ = test::MakePhoneReply<RapMetadataReply>(6);
  running_.insert(fragment->GetHashId(), fragment);
  lists_.insert(EnginePattern(), {fragment});
  Deliver(ParameterTask, fragment);
  EXPECT_EQ(engine_.added(), 0);
  EXPECT_FALSE(cache_.Get(ResultCacheKey(fragment->GetCacheId(), CacheStage::kWave)));
  EXPECT_EQ(cache_.Get(ResultCacheKey(fragment->GetCacheId(), CacheStage::kBase)),
            fragment->rap_reply_);
}

TEST_F(DeliveryTest, AnEngineThatRefusesLeavesCode11AndNoWaveEntry) {
  const auto fragment = Fragment({0.5}, true);
  running_.insert(fragment->GetHashId(), fragment);
  lists_.insert(EnginePattern(), {fragment});
  engine_.refuse = true;
  Deliver(SingingTask, fragment);
  EXPECT_EQ(error_, 11);
  EXPECT_FALSE(fragment->is_set_audio());
  EXPECT_TRUE(fragment->is_set_base());
  // The base and addition replies are still cached; the refused wave is not.
  EXPECT_EQ(cache_.size(), 2);
}

}  // namespace
}  // namespace cantiva
