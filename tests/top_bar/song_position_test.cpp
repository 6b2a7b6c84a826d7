/*
 * Checks the conversions between song positions and the texts of the top bar, with no widgets
 * involved. Table rows pair an input with its expected result, and SCOPED_TRACE names the row that
 * failed. Only the bar and beat tests need a Work, which supplies the time signatures.
 */
#include "view/canvas/song_position.h"

#include <gtest/gtest.h>

#include "works/bean/work.h"

namespace cantiva::song_position {
namespace {

TEST(SongPositionTest, SecondsSplitAsTheTimeFieldShowsThem) {
  // 59.9999 s must give 59 s and 999 ms: the fraction is cut and not rounded, so the clock never
  // shows a second that has not been reached.
  const struct {
    double seconds;
    ClockTime time;
  } cases[] = {{0.0, {0, 0, 0, 0}},
               {65.25, {0, 1, 5, 250}},
               {61 * 60.0, {1, 1, 0, 0}},
               {59.9999, {0, 0, 59, 999}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const ClockTime time = SplitSeconds(c.seconds);
    EXPECT_EQ(time.hours, c.time.hours);
    EXPECT_EQ(time.minutes, c.time.minutes);
    EXPECT_EQ(time.seconds, c.time.seconds);
    EXPECT_EQ(time.milliseconds, c.time.milliseconds);
  }
}

// 4/4 for bars 1 to 4, then 3/4 from bar index 4 (tick 7680).
class BarBeatTest : public ::testing::Test {
 protected:
  BarBeatTest() {
    work_.ClearTempo();
    work_.AddTempo(0, 120.0f);
    work_.ClearBeat();
    work_.AddBeat(0, 4, 4);
    work_.AddBeat(4, 3, 4);
    work_.set_duration(64 * 1920);
  }
  Work work_;
};

TEST_F(BarBeatTest, TicksCountBarsFromTheSignatureInForce) {
  // Bars count from 1 and beats from 0. From tick 7680 a bar is 3 * 480 = 1440 ticks long, so 7680
  // + 1440 starts bar 6.
  const struct {
    int tick;
    int bar;
    int beat;
  } cases[] = {{0, 1, 0},    {480, 1, 1},        {1920, 2, 0},       {7679, 4, 3},
               {7680, 5, 0}, {7680 + 960, 5, 2}, {7680 + 1440, 6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    const BarBeat position = BarBeatAtTick(work_, c.tick);
    EXPECT_EQ(position.bar, c.bar);
    EXPECT_EQ(position.beat, c.beat);
    // The way back gives the start of the beat: 7679 is in bar 4, beat 3, which begins at 7679 -
    // 479 = 7200.
    EXPECT_EQ(TickOfBarBeat(work_, c.bar, c.beat), c.tick - c.tick % 480);
  }
}

TEST(TimeSignatureTextTest, OneCharacterPartsArePaddedOnTheirOuterSide) {
  EXPECT_EQ(TimeSignatureText(4, 4), " 4/4 ");
  EXPECT_EQ(TimeSignatureText(12, 8), "12/8 ");
  EXPECT_EQ(TimeSignatureText(6, 16), " 6/16");
}

TEST(ParseTimeSignatureTest, NumeratorsAreClampedAndDenominatorsChecked) {
  // Numerators are held to 1 to 32, and an unreadable one becomes 1. A missing or unsupported
  // denominator becomes 4 and is reported as not allowed.
  const struct {
    const char* text;
    int x;
    int y;
    bool allowed;
  } cases[] = {{"6/8", 6, 8, true},   {" 7/3 ", 7, 4, false}, {"40/8", 32, 8, true},
               {"0/16", 1, 16, true}, {"/", 1, 4, false},     {"5", 5, 4, false},
               {"x/2", 1, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TimeSignature signature = ParseTimeSignature(QString::fromLatin1(c.text));
    EXPECT_EQ(signature.x, c.x);
    EXPECT_EQ(signature.y, c.y);
    EXPECT_EQ(signature.denominator_allowed, c.allowed);
  }
}

TEST(ParseTempoTest, TypedTemposAreClampedAndNonNumbersAreNoTempo) {
  // Numbers are held to 30 to 400. NaN has to be refused explicitly, since it compares false with
  // both limits.
  const struct {
    const char* text;
    std::optional<float> tempo;
  } cases[] = {{"999", 400.0f},       {"96.5", 96.5f}, {"", std::nullopt},   {"12", 30.0f},
               {"abc", std::nullopt}, {"400", 400.0f}, {"nan", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseTempo(QString::fromLatin1(c.text)), c.tempo);
  }
}

}  // namespace
}  // namespace cantiva::song_position
