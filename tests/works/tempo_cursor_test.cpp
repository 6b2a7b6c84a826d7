#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "works/bean/tempo_map.h"
#include "works/bean/time_base.h"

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

TEST(TempoCursorTest, RoundedTickEqualsTheLibraryRounding) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double offsets[] = {0.0,
                            -0.0,
                            0.5,
                            1.5,
                            2.5,
                            -0.5,
                            -1.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            std::nextafter(2.5, 0.0),
                            std::nextafter(2.5, 3.0),
                            4.8,
                            -4.8,
                            123456.49999,
                            0x1p52 - 0.5,
                            0x1p52,
                            -0x1p52 + 0.5,
                            0x1p53 + 2,
                            3e9,
                            -3e9,
                            1e300,
                            -1e300,
                            kInf,
                            -kInf,
                            std::nan("")};
  const int bases[] = {0, 1000, -7, std::numeric_limits<int>::max(),
                       std::numeric_limits<int>::min()};
  for (int base : bases) {
    for (double offset : offsets) {
      EXPECT_EQ(RoundedTick(base, offset), TruncToInt(base + std::round(offset)))
          << base << " + " << offset;
    }
  }
}

// The tick of every frame time, worked out the straightforward way: the last tempo starting at
// or before the time (else the first), then its start tick plus the rounded ticks since.
// Before the song start the first tempo's ticks are truncated.
int StraightforwardTick(const TempoMap& map, double seconds) {
  if (seconds < 0) return TruncToInt(seconds * map.GetTempoByIndex(0)->coefficient());
  int index = 0;
  while (index + 1 < map.TempoSize() && map.GetTempoByIndex(index + 1)->time() <= seconds) {
    ++index;
  }
  const Tempo& tempo = *map.GetTempoByIndex(index);
  return TruncToInt(tempo.pos() + std::round((seconds - tempo.time()) * tempo.coefficient()));
}

struct FrameRun {
  const char* name;
  std::vector<std::pair<int, float>> tempos;  // tick, beats per minute
  double first_seconds;
  double step;
  int frames;
};

std::vector<FrameRun> FrameRuns() {
  return {
      {"one tempo", {{0, 120}}, 0.0, 0.005, 4000},
      // The frames of a four-minute song whose curves start 0.3 s before the song does.
      {"four minutes from before the start", {{0, 120}}, -0.3, 0.005, 48100},
      {"one odd tempo, odd start", {{0, 97.3f}}, 0.0123456, 0.005, 4000},
      {"changes off the beat",
       {{0, 120}, {1000, 97.3f}, {4321, 133.7f}, {9999, 61.25f}},
       0.0037,
       0.005,
       6000},
      {"fast and slow", {{0, 300}, {7, 20}, {480, 999.9f}, {2000, 45.5f}}, 0.25, 0.005, 3000},
      {"coarse step across changes", {{0, 75}, {960, 150}, {1921, 88.8f}}, 0.3, 0.0731, 200},
      {"start late in the song", {{0, 140}, {96000, 72.5f}}, 41.123456789, 0.005, 2000},
      // Tempo changes that fall exactly on frame times (1 s, 2 s) and frames that straddle them.
      {"changes on frame times", {{0, 120}, {1920, 60}, {2880, 120}}, 0.0, 0.25, 40},
      {"changes from before the start", {{0, 90}, {480, 180}}, -0.4, 0.01, 300},
      // Frame offsets of exact half ticks (every eighth frame), which round up.
      {"exact half ticks", {{0, 120}, {1500, 90}}, 0.0, 0x1p-10, 3000},
      // Offsets that leave the int range within a run convert frame by frame and saturate.
      {"out of the int range within a run", {{0, 120}}, 0.0, 1e6, 20},
      // Offsets past 2^52 ticks take the library rounding and saturate.
      {"far past the int range", {{0, 120}}, 0.0, 1e16, 20},
  };
}

TEST(TempoCursorTest, FrameTicksEqualTheStraightforwardFormula) {
  for (const FrameRun& run : FrameRuns()) {
    TempoMap map;
    for (const auto& [tick, bpm] : run.tempos) ASSERT_TRUE(map.AddTempo(tick, bpm));
    TempoMap::TickCursor cursor(map);
    for (int i = 0; i < run.frames; ++i) {
      const double seconds = i * run.step + run.first_seconds;
      ASSERT_EQ(cursor.SecondsToTick(seconds), StraightforwardTick(map, seconds))
          << run.name << ", frame " << i << " at " << seconds << " s";
    }
  }
}

// Frames visited as runs get the ticks the straightforward formula gives, clamped to the
// bounds, each frame once and in order; a map whose times were changed out of order answers
// as its search does.
TEST(TempoCursorTest, FrameRunsEqualTheStraightforwardFormula) {
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  const std::pair<int, int> bounds[] = {{kLowest, kHighest}, {100, 3000}, {-50, kHighest}};
  const auto visited = [](const TempoMap& map, const FrameRun& run, std::pair<int, int> bound) {
    std::vector<std::pair<int, int>> frames;
    TempoMap::TickCursor cursor(map);
    cursor.ForEachFrameTick(run.first_seconds, run.step, run.frames, bound.first, bound.second,
                            [&](int i, int tick) { frames.emplace_back(i, tick); });
    return frames;
  };
  for (const FrameRun& run : FrameRuns()) {
    TempoMap map;
    for (const auto& [tick, bpm] : run.tempos) ASSERT_TRUE(map.AddTempo(tick, bpm));
    for (const auto& [lowest, highest] : bounds) {
      const auto frames = visited(map, run, {lowest, highest});
      ASSERT_EQ(frames.size(), static_cast<size_t>(run.frames)) << run.name;
      for (int i = 0; i < run.frames; ++i) {
        const double seconds = i * run.step + run.first_seconds;
        const int tick = std::clamp(StraightforwardTick(map, seconds), lowest, highest);
        ASSERT_EQ(frames[i], std::make_pair(i, tick))
            << run.name << ", frame " << i << " at " << seconds << " s, within " << lowest << ".."
            << highest;
      }
    }
  }
  TempoMap unordered = ThreeTempos();
  unordered.GetTempoByIndex(1)->set_time(9.0);
  const FrameRun run{"unordered", {}, 0.0, 0.005, 2000};
  const auto frames = visited(unordered, run, {kLowest, kHighest});
  ASSERT_EQ(frames.size(), static_cast<size_t>(run.frames));
  for (int i = 0; i < run.frames; ++i) {
    EXPECT_EQ(frames[i].second, unordered.SecondsToTick(i * run.step)) << i;
  }
}

}  // namespace
}  // namespace cantiva
