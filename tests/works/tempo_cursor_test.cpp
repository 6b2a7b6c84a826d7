#include <gtest/gtest.h>

#include <vector>

#include "works/bean/tempo_map.h"

namespace cantiva {
namespace {

// 120 BPM from tick 0, 60 BPM from tick 1920 (2 s), 240 BPM from tick 3840 (6 s).
TempoMap ThreeTempos() {
  TempoMap map;
  map.AddTempo(0, 120);
  map.AddTempo(1920, 60);
  map.AddTempo(3840, 240);
  return map;
}

// The cursor answers every time of |times| (in that order) exactly as the search does.
void ExpectCursorMatchesSearch(const TempoMap& map, const std::vector<double>& times) {
  TempoMap::TickCursor cursor(map);
  for (double seconds : times) {
    EXPECT_EQ(cursor.SecondsToTick(seconds), map.SecondsToTick(seconds)) << seconds;
  }
}

std::vector<double> FramesFrom(double start, double end) {
  std::vector<double> times;
  for (int i = 0; start + i * 0.005 < end; ++i) times.push_back(start + i * 0.005);
  return times;
}

TEST(TempoCursorTest, RisingTimesAcrossEveryTempoChange) {
  const TempoMap map = ThreeTempos();
  ExpectCursorMatchesSearch(map, FramesFrom(0.0, 8.0));
  TempoMap::TickCursor cursor(map);
  EXPECT_EQ(cursor.SecondsToTick(1.0), 960);
  EXPECT_EQ(cursor.SecondsToTick(4.0), 2880);
  EXPECT_EQ(cursor.SecondsToTick(7.0), 5760);
}

TEST(TempoCursorTest, NegativeTimesStepsBackAndAnEmptyMapTakeTheSearch) {
  ExpectCursorMatchesSearch(ThreeTempos(), {-1.25, 7.0, 1.0, 2.0, 6.5, 0.5});
  ExpectCursorMatchesSearch(TempoMap(), {-0.5, 0.0, 1.5, 3.0});
}

TEST(TempoCursorTest, TempoTimesChangedOutOfOrderTakeTheSearch) {
  TempoMap map = ThreeTempos();
  // An entry changed in place without recomputing the times.
  map.GetTempoByIndex(1)->set_time(9.0);
  ExpectCursorMatchesSearch(map, FramesFrom(0.0, 10.0));
}

}  // namespace
}  // namespace cantiva
