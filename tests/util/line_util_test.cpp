/*
 * Checks the two conversions between a frequency in Hz and a row value on the keys, where a row is
 * the MIDI key number plus one half and -1 stands for no pitch. Tables cover each direction, and
 * the plain tests cover the marker value, rounding and the outer rows.
 */
#include "util/line_util.h"

#include <gtest/gtest.h>

namespace cantiva {
namespace {

struct HzCase {
  float hz;
  double pitch;
};

// GoogleTest finds this by argument type and uses it to name the parameter in its output.
void PrintTo(const HzCase& c, std::ostream* os) { *os << c.hz << "Hz"; }

class LineUtilHzTest : public ::testing::TestWithParam<HzCase> {};

TEST_P(LineUtilHzTest, FrequencyBecomesKeyRowValue) {
  EXPECT_DOUBLE_EQ(LineUtil::GetPitch(GetParam().hz), GetParam().pitch);
}

// With A4 at 440 Hz as key 69, the row is 69.5 + 12 * log2(hz / 440): 220 Hz lies one octave lower
// and gives 57.5. Zero has no logarithm and gives the marker -1.
INSTANTIATE_TEST_SUITE_P(Table, LineUtilHzTest,
                         ::testing::Values(HzCase{220.0f, 57.5}, HzCase{440.0f, 69.5},
                                           HzCase{110.0f, 45.5}, HzCase{0.0f, -1.0}));

struct PitchCase {
  double pitch;
  float hz;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << "row " << c.pitch; }

class LineUtilPitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(LineUtilPitchTest, KeyRowValueBecomesFrequency) {
  EXPECT_FLOAT_EQ(LineUtil::GetF0(GetParam().pitch), GetParam().hz);
}

INSTANTIATE_TEST_SUITE_P(Table, LineUtilPitchTest,
                         ::testing::Values(PitchCase{57.5, 220.0f}, PitchCase{69.5, 440.0f},
                                           PitchCase{-1.0, 0.0f}));

TEST(LineUtilTest, OnlyExactlyMinusOneMeansNoPitch) {
  EXPECT_GT(LineUtil::GetF0(-0.5), 0.0f);
  EXPECT_GT(LineUtil::GetF0(-2.0), 0.0f);
  EXPECT_LT(LineUtil::GetF0(-2.0), LineUtil::GetF0(-0.5));
}

TEST(LineUtilTest, RoundsThroughSinglePrecision) {
  // The rounded ln 2 leaves the semitone count a hair below 12 in double precision; the
  // float step makes it exact.
  EXPECT_EQ(LineUtil::GetPitch(440.0f), 69.5);
  // Row 60.0 lies halfway between two keys, and its frequency is rounded to a float on the way, so
  // the trip back is only close.
  const double row = LineUtil::GetPitch(LineUtil::GetF0(60.0));
  EXPECT_NEAR(row, 60.0, 1e-4);
}

TEST(LineUtilTest, RangeUsedByReplyMerging) {
  EXPECT_NEAR(LineUtil::GetF0(30.0), 44.93f, 0.01f);
  EXPECT_NEAR(LineUtil::GetF0(117.0), 6839.6f, 0.1f);
}

}  // namespace
}  // namespace cantiva
