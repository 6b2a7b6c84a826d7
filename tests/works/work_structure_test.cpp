/*
 * Checks how a song turns ticks into seconds and bars, and how its lists of tempos, time
 * signatures, keys and marks are edited. Tempos and marks are placed by tick, time signatures and
 * keys by bar, so the tick where a key begins follows from the bar lengths before it. Each list
 * stays sorted by place and refuses a second entry at a place already taken. The expected numbers
 * rest on 480 ticks per quarter note: 120 BPM gives 960 ticks per second, and a 4/4 bar has 1920
 * ticks.
 */
#include <gtest/gtest.h>

#include "log_capture.h"
#include "song_builder.h"

namespace cantiva {
namespace {

TEST(TempoMapTest, FirstTempo) {
  Work work;
  EXPECT_TRUE(work.AddTempo(0, 120));
  EXPECT_EQ(work.GetTempoByIndex(0)->time(), 0.0);
  // Ticks per second: 120 / 60 * 480 = 960.
  EXPECT_EQ(work.GetTempoByIndex(0)->coefficient(), 960.0);
  EXPECT_FALSE(work.AddTempo(0, 90));
  EXPECT_EQ(work.GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_EQ(work.TempoSize(), 1);
}

TEST(TempoMapTest, UnusableTempoIsRefused) {
  Work work;
  // NaN needs its own case because comparisons with it are false, so a plain test for bpm <= 0
  // would let it through.
  for (float bpm : {0.0f, -60.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    EXPECT_FALSE(work.AddTempo(0, bpm)) << bpm;
  }
  EXPECT_EQ(work.TempoSize(), 0);
  work.AddTempo(0, 120);
  EXPECT_FALSE(work.ModifyTempo(0, 0.0f));
  EXPECT_EQ(work.GetTempoByIndex(0)->tempo(), 120.0f);
}

class TwoTemposTest : public ::testing::Test {
 protected:
  // The second tempo begins at 1920 / 960 = 2.0 s, and from there the song runs at 480 ticks per
  // second.
  std::shared_ptr<Work> work_ = test::MakeWork({{0, 120.0f}, {1920, 60.0f}});
};

TEST_F(TwoTemposTest, TimesOfTheTempos) {
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(0)->time(), 0.0);
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(1)->time(), 2.0);
}

TEST_F(TwoTemposTest, TickToSeconds) {
  // A tick is timed from the tempo in force: 2880 gives 2.0 + 960 / 480 = 4.0. Ticks before 0 run
  // backwards at the first tempo's speed.
  const std::pair<int, double> cases[] = {
      {0, 0.0}, {960, 1.0}, {1920, 2.0}, {2880, 4.0}, {-480, -0.5}, {-960, -1.0},
  };
  for (const auto& [tick, seconds] : cases) {
    EXPECT_DOUBLE_EQ(work_->TickToSeconds(tick), seconds) << tick;
  }
}

TEST_F(TwoTemposTest, SecondsToTick) {
  // Positive results go to the nearest tick, negative ones are cut towards zero: 0.00052084 s is
  // just over half a tick and gives 1, while -0.2999 s is -287.904 ticks and gives -287.
  const std::pair<double, int> cases[] = {
      {0.0, 0},     {1.0, 960},      {2.0, 1920}, {3.0, 2400},
      {-0.3, -288}, {-0.2999, -287}, {0.0005, 0}, {0.00052084, 1},
  };
  for (const auto& [seconds, tick] : cases) {
    EXPECT_EQ(work_->SecondsToTick(seconds), tick) << seconds;
  }
}

TEST_F(TwoTemposTest, TempoInsertedBetweenMovesTheLaterTimes) {
  EXPECT_TRUE(work_->AddTempo(960, 90));
  ASSERT_EQ(work_->TempoSize(), 3);
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(1)->time(), 1.0);
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(2)->time(), 1.0 + 960 * 60.0 / 90.0 / 480.0);
}

TEST_F(TwoTemposTest, ModifyTempoRecomputesTheFollowingTimes) {
  work_->AddTempo(3840, 120);
  EXPECT_TRUE(work_->ModifyTempo(1, 120));
  // This tempo stood at 2.0 + 1920 / 480 = 6.0 s before the change; now it is 2.0 + 1920 / 960.
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(2)->time(), 4.0);
  for (int index : {-1, work_->TempoSize()}) {
    test::LogCapture log;
    EXPECT_FALSE(work_->ModifyTempo(index, 60));
    EXPECT_TRUE(log.QtContains("kInvalid argument"));
  }
}

TEST_F(TwoTemposTest, RemoveAndLookUpTempos) {
  {
    test::LogCapture log;
    EXPECT_FALSE(work_->RemoveTempo(2));
    EXPECT_TRUE(log.QtContains("remove tempo invalid index: 2"));
  }
  {
    test::LogCapture log;
    EXPECT_EQ(work_->GetTempoByIndex(5), nullptr);
    EXPECT_TRUE(log.QtContains("get tempo invalid index: 5"));
  }
  EXPECT_EQ(work_->GetTempoByTick(1919)->pos(), 0);
  EXPECT_EQ(work_->GetTempoByTick(1920)->pos(), 1920);
  EXPECT_EQ(work_->GetTempoByTick(-1), nullptr);
  // Only the position is compared, so the different speed does not matter.
  EXPECT_TRUE(work_->ContainTempo(std::make_shared<Tempo>(1920, 10)));
  EXPECT_TRUE(work_->RemoveTempo(1));
  EXPECT_DOUBLE_EQ(work_->TickToSeconds(2880), 3.0);
}

TEST_F(TwoTemposTest, MovingATempoTakesEffectAtTheNextReset) {
  // Moving a tempo through its own setter leaves the stored times stale until ResetTempoTime runs.
  work_->GetTempoByIndex(1)->set_pos(960);
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(1)->time(), 2.0);
  work_->ResetTempoTime();
  EXPECT_DOUBLE_EQ(work_->GetTempoByIndex(1)->time(), 1.0);
}

TEST(TempoMapTest, SongWithoutTemposRunsAtTheDefaultSpeed) {
  Work work;
  EXPECT_DOUBLE_EQ(work.TickToSeconds(960), 1.0);
  EXPECT_EQ(work.SecondsToTick(1.0), 960);
  EXPECT_EQ(work.SecondsToTick(-0.3), -288);
}

TEST(TempoMapTest, TempoCoefficientIsSinglePrecision) {
  Tempo tempo(0, 97.3f);
  // The arithmetic is done in float and widened only at the end; computing in double would give a
  // slightly different number and fail this exact comparison.
  EXPECT_EQ(tempo.coefficient(), static_cast<double>(97.3f / 60.0f * 480.0f));
  tempo.set_pos(10);
  tempo.set_tempo(60);
  EXPECT_EQ(tempo.coefficient(), 480.0);
}

// Time signatures (bar 0, 4/4) and (bar 4, 3/4).
class TwoBeatsTest : public ::testing::Test {
 protected:
  void SetUp() override { work_->AddBeat(4, 3, 4); }
  std::shared_ptr<Work> work_ = test::MakeWork();
};

TEST_F(TwoBeatsTest, BarArithmetic) {
  EXPECT_EQ(work_->GetBeatTick(work_->GetBeatByIndex(1)), 7680);
  // Bars 0 to 3 take 1920 ticks each, so bar 4 starts at 7680, and bar 5 starts one 3/4 bar of
  // 1440 ticks later, at 9120. Ticks before the song count as bar 0.
  const std::pair<int, int> bars[] = {{7679, 3}, {7680, 4}, {9120, 5}, {-10, 0}, {0, 0}};
  for (const auto& [tick, bar] : bars) EXPECT_EQ(work_->GetBarIndexByTick(tick), bar) << tick;
  EXPECT_EQ(work_->GetTickByBarIndex(6), 10560);
  EXPECT_EQ(work_->GetTickByBarIndex(2), 3840);
}

TEST_F(TwoBeatsTest, BeatInForceAtATick) {
  work_->set_duration(20000);
  EXPECT_EQ(work_->GetBeatByTick(0), work_->GetBeatByIndex(0));
  EXPECT_EQ(work_->GetBeatByTick(-5), work_->GetBeatByIndex(0));
  EXPECT_EQ(work_->GetBeatByTick(7679), work_->GetBeatByIndex(0));
  EXPECT_EQ(work_->GetBeatByTick(7680), work_->GetBeatByIndex(1));
  // The lookup also depends on the song's duration: with 0, tick 100 gives the last time
  // signature, although it lies in bar 0.
  work_->set_duration(0);
  EXPECT_EQ(work_->GetBeatByTick(100), work_->GetBeatByIndex(1));
}

TEST(BeatTest, FirstTimeSignatureStartsAtTickZero) {
  Work work;
  work.AddBeat(2, 4, 4);
  EXPECT_EQ(work.GetBarIndexByTick(0), 2);
  // Bar 2 is pinned to tick 0, so bar 0 lies two 4/4 bars before it.
  EXPECT_EQ(work.GetTickByBarIndex(0), -3840);
}

TEST(BeatTest, TicksPerBeatAndBar) {
  Work work;
  const std::pair<int, int> beat_ticks[] = {{1, 1920}, {2, 960}, {4, 480}, {8, 240}, {16, 120}};
  for (const auto& [denominator, ticks] : beat_ticks) {
    EXPECT_EQ(work.GetPerBeatTicks(std::make_shared<Beat>(0, 4, denominator)), ticks);
  }
  EXPECT_EQ(work.GetPerBarTicks(std::make_shared<Beat>(0, 6, 8)), 1440);
  // A null time signature counts as 4/4.
  EXPECT_EQ(work.GetPerBarTicks(nullptr), 1920);
}

TEST(BeatTest, CellTicks) {
  struct Case {
    int cells;
    int plain;
    int triplets;
  };
  const auto four_four = std::make_shared<Beat>(0, 4, 4);
  // Triplets take two thirds of 1920 / cells, as in 1920 / 8 * 2 / 3 = 160. Plain cells stop at
  // one beat, so 2 cells give 480 and not 960; 0 cells is counted as 1.
  for (const Case& c : {Case{8, 240, 160}, Case{16, 120, 80}, Case{4, 480, 320}, Case{2, 480, 640},
                        Case{0, 480, 1280}}) {
    Work work;
    work.set_piano_cells(c.cells);
    EXPECT_EQ(work.GetCellTicks(four_four), c.plain) << c.cells;
    work.set_triplets(true);
    EXPECT_EQ(work.GetCellTicks(four_four), c.triplets) << c.cells;
  }
}

TEST(BeatTest, BrokenTimeSignaturesNeverDivideByZero) {
  Work work;
  EXPECT_FALSE(work.AddBeat(0, 0, 4));
  EXPECT_FALSE(work.AddBeat(0, 4, 0));
  // Two negatives give a positive quotient, so each number has to be checked by itself.
  EXPECT_FALSE(work.AddBeat(0, -3, -4));
  EXPECT_EQ(work.BeatSize(), 0);
  EXPECT_EQ(work.GetBarIndexByTick(1000), 0);
  EXPECT_EQ(work.GetTickByBarIndex(3), 0);

  // Records made elsewhere (a project file, a lane) are raised to 1/1 at the least.
  auto beat = std::make_shared<Beat>(0, 0, -8);
  EXPECT_EQ(beat->x(), 1);
  EXPECT_EQ(beat->y(), 1);
  ASSERT_TRUE(work.AddBeat(beat));
  // The song holds this same object, so edits made through the pointer change its bar lengths at
  // once: 1/1 makes bars of 1920 ticks.
  beat->set_x(0);
  beat->set_y(0);
  EXPECT_EQ(work.GetBarIndexByTick(3840), 2);
  work.ModifyBeat(0, 0, 0);
  EXPECT_EQ(beat->x(), 1);

  // A huge denominator still gives a beat of at least one tick.
  beat->set_y(100000);
  EXPECT_EQ(work.GetPerBeatTicks(beat), 1);
  EXPECT_EQ(work.GetBarIndexByTick(7), 7);
  EXPECT_GT(work.GetCellTicks(beat), -1);
}

TEST(BeatTest, ListOperations) {
  Work work;
  EXPECT_TRUE(work.AddBeat(4, 3, 4));
  EXPECT_TRUE(work.AddBeat(0, 4, 4));
  EXPECT_FALSE(work.AddBeat(4, 6, 8));
  EXPECT_EQ(work.GetBeatByIndex(0)->bar_index(), 0);
  EXPECT_TRUE(work.ContainsBeat(std::make_shared<Beat>(4, 1, 1)));
  work.ModifyBeat(1, 6, 8);
  EXPECT_EQ(work.GetBeatByIndex(1)->x(), 6);
  {
    test::LogCapture log;
    work.RemoveBeat(2);
    EXPECT_TRUE(log.QtContains("remove beat invalid index: 2"));
  }
  const auto second = work.GetBeatByIndex(1);
  EXPECT_EQ(work.GetBeatIndex(second), 1);
  // Removal goes by object identity: an equal copy removes nothing, unlike ContainsBeat, which
  // matches on the bar alone.
  work.RemoveBeat(std::make_shared<Beat>(4, 6, 8));
  EXPECT_EQ(work.BeatSize(), 2);
  work.RemoveBeat(second);
  EXPECT_EQ(work.BeatSize(), 1);
  EXPECT_EQ(work.GetBeatTick(second), 0);
  work.ClearBeat();
  EXPECT_EQ(work.BeatSize(), 0);
}

TEST(ToneTest, KeyInForceAtATick) {
  auto work = test::MakeWork();
  EXPECT_TRUE(work->AddTone(8, "-"));
  // Bar 8 starts at 8 * 1920 = 15360; one tick earlier the key that MakeWork put in still holds.
  EXPECT_EQ(work->GetToneByTick(15360)->tone(), QStringLiteral("-"));
  EXPECT_EQ(work->GetToneByTick(15359)->tone(), QStringLiteral("C大调"));
  work->ClearTone();
  EXPECT_EQ(work->GetToneByTick(0), nullptr);
}

TEST(ToneTest, ListOperations) {
  Work work;
  EXPECT_TRUE(work.AddTone(3, "D大调"));
  EXPECT_TRUE(work.AddTone(0, "C大调"));
  EXPECT_FALSE(work.AddTone(3, "E大调"));
  EXPECT_EQ(work.GetToneByIndex(1)->tone(), QStringLiteral("D大调"));
  EXPECT_TRUE(work.ContainTone(std::make_shared<Tone>(0, "x")));
  work.ModifyTone(1, "A小调");
  EXPECT_EQ(work.GetToneByIndex(1)->tone(), QStringLiteral("A小调"));
  {
    test::LogCapture log;
    work.ModifyTone(9, "A小调");
    work.RemoveTone(-1);
    EXPECT_TRUE(log.QtContains("modify tone invalid argument: 9"));
    EXPECT_TRUE(log.QtContains("remove tone invalid index: -1"));
  }
  work.RemoveTone(0);
  EXPECT_EQ(work.ToneSize(), 1);
  EXPECT_EQ(work.GetToneByIndex(1), nullptr);
}

TEST(MarkTest, MarksStaySorted) {
  Work work;
  EXPECT_TRUE(work.AddMark(960, "B"));
  EXPECT_TRUE(work.AddMark(0, "A"));
  EXPECT_FALSE(work.AddMark(960, "C"));
  EXPECT_EQ(work.GetMarkByIndex(0)->pos(), 0);
  EXPECT_EQ(work.GetMarkByIndex(1)->pos(), 960);
  // The latest mark at or before the tick is returned, and null when there is none.
  EXPECT_EQ(work.GetMarkByTick(500)->mark(), QStringLiteral("A"));
  EXPECT_EQ(work.GetMarkByTick(-1), nullptr);
  EXPECT_TRUE(work.ContainMark(std::make_shared<SongMark>(0, "")));
}

TEST(MarkTest, ModifyAndRemove) {
  Work work;
  work.AddMark(0, "A");
  EXPECT_TRUE(work.ModifyMark(0, "前奏"));
  EXPECT_EQ(work.GetMarkByIndex(0)->mark(), QStringLiteral("前奏"));
  {
    test::LogCapture log;
    EXPECT_FALSE(work.ModifyMark(1, "x"));
    EXPECT_TRUE(log.QtContains("kInvalid argument"));
  }
  {
    test::LogCapture log;
    EXPECT_FALSE(work.RemoveMark(1));
    EXPECT_TRUE(log.QtContains("remove mark invalid index: 1"));
  }
  EXPECT_TRUE(work.RemoveMark(0));
  EXPECT_EQ(work.MarkSize(), 0);
}

}  // namespace
}  // namespace cantiva
