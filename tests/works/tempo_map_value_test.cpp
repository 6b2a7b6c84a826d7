/*
 * Checks that timing maps are independent values, that bar and tick arithmetic stays inside the
 * int range, and that adding tempos in bulk matches adding them singly. A map hands out its
 * entries as pointers, so copying and assigning must duplicate the entries themselves. Tempo
 * entries carry their start time in seconds, and conversions between ticks and seconds depend on
 * it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "works/bean/tempo_map.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

// At 120 BPM tick 1920 is reached after 2 s; from there 60 BPM runs at 480 ticks per second. Beats
// are placed by bar index: 4/4 bars of 1920 ticks up to bar 4, then 3/4 bars of 1440.
TempoMap TwoOfEach() {
  TempoMap map;
  map.AddTempo(0, 120);
  map.AddTempo(1920, 60);
  map.AddBeat(0, 4, 4);
  map.AddBeat(4, 3, 4);
  map.AddTone(0, QStringLiteral("C大调"));
  map.AddMark(960, QStringLiteral("A"));
  return map;
}

TEST(TempoMapValueTest, CopySharesNoEntryWithItsSource) {
  TempoMap source = TwoOfEach();
  const TempoMap copy = source;
  source.GetTempoByIndex(1)->set_pos(960);
  // The stored start time must follow the new position: tick 960 is reached after 1 s, so tick
  // 2880 falls at 1 + 1920 / 480 = 5 s.
  source.ResetTempoTime();
  source.GetBeatByIndex(1)->set_x(7);
  source.GetToneByIndex(0)->set_tone(QStringLiteral("-"));
  source.GetMarkByIndex(0)->set_mark(QStringLiteral("B"));

  EXPECT_EQ(copy.GetTempoByIndex(1)->pos(), 1920);
  EXPECT_DOUBLE_EQ(copy.TickToSeconds(2880), 4.0);
  EXPECT_EQ(copy.GetBeatByIndex(1)->x(), 3);
  EXPECT_EQ(copy.GetToneByIndex(0)->tone(), QStringLiteral("C大调"));
  EXPECT_EQ(copy.GetMarkByIndex(0)->mark(), QStringLiteral("A"));
  EXPECT_DOUBLE_EQ(source.TickToSeconds(2880), 1.0 + 1920.0 / 480.0);
}

TEST(TempoMapValueTest, AssignmentReplacesEveryList) {
  TempoMap target;
  target.AddTempo(0, 90);
  const TempoMap source = TwoOfEach();
  target = source;
  EXPECT_EQ(target.TempoSize(), 2);
  EXPECT_NE(target.GetTempoByIndex(0), source.GetTempoByIndex(0));
  // Four bars of 1920 and two of 1440 ticks come before bar 6: 7680 + 2880 = 10560.
  EXPECT_EQ(target.GetTickByBarIndex(6), 10560);
  EXPECT_EQ(target.GetMarkByTick(1000)->mark(), QStringLiteral("A"));
}

TEST(TempoMapValueTest, WorkHandsOutACopyOfItsTiming) {
  Work work;
  work.AddTempo(0, 120);
  work.AddBeat(0, 4, 4);
  const TempoMap taken = work.tempo_map();
  work.ModifyTempo(0, 60);
  EXPECT_DOUBLE_EQ(taken.TickToSeconds(960), 1.0);
  EXPECT_DOUBLE_EQ(work.TickToSeconds(960), 2.0);
  EXPECT_DOUBLE_EQ(work.tempo_map().TickToSeconds(960), 2.0);
}

// Numerators and bar indexes at the ends of the int range, as a crafted file can hold them:
// results saturate instead of overflowing.
TEST(TempoMapValueTest, BarArithmeticSaturatesAtTheIntRange) {
  TempoMap map;
  ASSERT_TRUE(map.AddBeat(0, INT_MAX, 1));
  ASSERT_TRUE(map.AddBeat(INT_MAX, 4, 4));
  const auto huge = map.GetBeatByIndex(0);
  EXPECT_EQ(TempoMap::GetPerBarTicks(huge), INT_MAX);
  EXPECT_EQ(map.GetBeatTick(map.GetBeatByIndex(1)), INT_MAX);
  EXPECT_EQ(map.GetTickByBarIndex(1), INT_MAX);
  EXPECT_EQ(map.GetTickByBarIndex(INT_MIN), INT_MIN);
  EXPECT_EQ(map.GetBarIndexByTick(INT_MAX), 0);
  // The index needs the full bar length of 1920 * INT_MAX ticks; dividing by the saturated INT_MAX
  // would give 1920 instead of 1.
  EXPECT_EQ(map.GetBarIndexByTick(int64_t{1920} * INT_MAX), 1);

  TempoMap negative;
  ASSERT_TRUE(negative.AddBeat(INT_MIN, 4, 4));
  // Tick 0 is bar INT_MIN here, and INT_MAX / 1920 adds 1118481 whole bars.
  EXPECT_EQ(negative.GetBarIndexByTick(INT_MAX), INT_MIN + INT_MAX / 1920);
  EXPECT_EQ(negative.GetTickByBarIndex(INT_MAX), INT_MAX);
}

TEST(TempoMapValueTest, SecondsToTickSaturatesFarFromTheSongStart) {
  TempoMap map;
  map.AddTempo(0, 120);
  EXPECT_EQ(map.SecondsToTick(1e12), INT_MAX);
  EXPECT_EQ(map.SecondsToTick(-1e12), INT_MIN);
  EXPECT_EQ(TempoMap().SecondsToTick(1e12), INT_MAX);
  // Tick input is 64-bit and is not clamped to the int range.
  EXPECT_DOUBLE_EQ(map.TickToSeconds(int64_t{INT_MAX} + 960), (INT_MAX + 960.0) / 960.0);
}

// Adding many at once keeps what adding them one by one keeps, with the same times.
TEST(TempoMapValueTest, AddingManyTemposAtOnceMatchesAddingThemOneByOne) {
  // The batch is unsorted, repeats ticks and holds zero, negative and NaN tempos. The expected
  // result comes from one_by_one, so the rules for such entries are not restated here.
  const struct {
    int pos;
    float tempo;
  } batch[] = {{1920, 90}, {960, 60},  {960, 200}, {0, 240},       {480, 0},
               {480, -5},  {480, NAN}, {2880, 75}, {1920, 300.5f}, {480, 150}};
  TempoMap one_by_one;
  TempoMap at_once;
  for (TempoMap* map : {&one_by_one, &at_once}) map->AddTempo(0, 120);
  QList<std::shared_ptr<Tempo>> tempos;
  int added_one_by_one = 0;
  for (const auto& entry : batch) {
    added_one_by_one += one_by_one.AddTempo(entry.pos, entry.tempo);
    tempos.append(std::make_shared<Tempo>(entry.pos, entry.tempo));
  }
  // A null entry has no counterpart in one_by_one, so it must add nothing to the count.
  tempos.append(nullptr);
  EXPECT_EQ(at_once.AddTempos(tempos), added_one_by_one);
  ASSERT_EQ(at_once.TempoSize(), one_by_one.TempoSize());
  for (int i = 0; i < one_by_one.TempoSize(); ++i) {
    EXPECT_EQ(at_once.GetTempoByIndex(i)->pos(), one_by_one.GetTempoByIndex(i)->pos()) << i;
    EXPECT_EQ(at_once.GetTempoByIndex(i)->tempo(), one_by_one.GetTempoByIndex(i)->tempo()) << i;
    EXPECT_DOUBLE_EQ(at_once.GetTempoByIndex(i)->time(), one_by_one.GetTempoByIndex(i)->time())
        << i;
  }
  EXPECT_DOUBLE_EQ(at_once.TickToSeconds(3840), one_by_one.TickToSeconds(3840));
}

}  // namespace
}  // namespace cantiva
