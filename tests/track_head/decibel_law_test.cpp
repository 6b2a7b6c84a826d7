/*
 * Checks the mapping between decibels and pixels in both directions, PaintX() from level to
 * position and Level() back, for the volume fader and the reverb slider. The tables pin worked
 * points, and the loops check that neither direction ever steps backwards. ClampGain() is tested
 * apart, because the law itself also covers levels below the -70 dB floor, such as -72 at x = 1.
 */
#include "view/track/head/decibel_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cantiva {
namespace {

// An 80 px fader: rect().right() is 79.
constexpr int kFaderRight = 79;

TEST(DecibelLawTest, AnEightyPixelFaderPlacesTheWorkedLevels) {
  const DecibelLaw law = DecibelLaw::ForFader(kFaderRight);
  const struct {
    double level;
    int x;
  } cases[] = {{0, 59}, {6, 69}, {-24, 31}, {-72, 1}, {-12, 45}, {3, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(static_cast<int>(std::trunc(law.PaintX(c.level))), c.x);
  }
  // The lowest segment is not linear: a straight line from -72 at x = 1 to -24 at x = 31 would
  // give -70.4 here.
  EXPECT_NEAR(law.Level(2), -62.3, 0.05);
}

TEST(DecibelLawTest, TheDrawnPositionNeverFallsAsTheLevelRises) {
  const DecibelLaw law = DecibelLaw::ForFader(kFaderRight);
  double previous = law.PaintX(-70);
  for (double level = -70; level <= 6; level += 0.05) {
    const double x = law.PaintX(level);
    ASSERT_GE(x, previous) << level;
    previous = x;
  }
  // Just below 0 dB is drawn left of 0 dB.
  EXPECT_LT(law.PaintX(-1), law.PaintX(0));
}

TEST(DecibelLawTest, PositionsReadBackTheLevelsOfEachSegment) {
  const DecibelLaw law = DecibelLaw::ForFader(kFaderRight);
  const struct {
    int x;
    double level;
  } cases[] = {{31, -24}, {45, -12}, {58, 0}, {59, 0}, {60, 0}, {69, 6}, {1, -72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(law.Level(c.x), c.level, 1e-9);
  }
  // Crossing 0 dB to the right never goes back below it.
  double previous = law.Level(50);
  for (int x = 51; x <= 69; ++x) {
    ASSERT_GE(law.Level(x), previous) << x;
    previous = law.Level(x);
  }
}

TEST(DecibelLawTest, TheReverbSliderReachesZeroAtEightNinthsOfItsWidth) {
  const DecibelLaw law = DecibelLaw::ForReverb(90);
  EXPECT_DOUBLE_EQ(law.PaintX(0), 80);
  EXPECT_DOUBLE_EQ(law.PaintX(-24), 40);
  EXPECT_NEAR(law.PaintX(-0.0001), 80, 0.01);
  EXPECT_DOUBLE_EQ(law.PaintX(6), 90);
  EXPECT_DOUBLE_EQ(law.Level(90), 6);
  // Halfway between -24 at 40 and 0 at 80.
  EXPECT_DOUBLE_EQ(law.Level(60), -12);
}

TEST(DecibelLawTest, GainsStayInsideTheirRangeAndNotANumberIsTheBottom) {
  EXPECT_EQ(ClampGain(12), 6);
  EXPECT_EQ(ClampGain(-90), -70);
  EXPECT_EQ(ClampGain(-3.5), -3.5);
  // NaN fails every ordered comparison, so it needs a defined result of its own.
  EXPECT_EQ(ClampGain(std::numeric_limits<double>::quiet_NaN()), -70);
  EXPECT_EQ(ClampGain(DecibelLaw::ForFader(kFaderRight).Level(0)), -70);
}

}  // namespace
}  // namespace cantiva
