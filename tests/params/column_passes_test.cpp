/*
 * Checks the passes that turn curve values into a y position for each canvas column, on plain
 * lists and without a widget. ReferenceColumns runs first and fills both lists; EditColumns then
 * lays the user's curve over the edit list. A value of -1 stands for an unset tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/piano/params/curve_columns.h"
#include "view/piano/params/curve_values.h"

namespace cantiva::params {
namespace {

// With this height y reads as a percentage from the top.
constexpr float kHeight = 100;

float NoService(int) { return -1; }

// Puts column i on tick i, so an index means the same in columns and curve.
QList<int> Ticks(int count) {
  QList<int> ticks;
  for (int i = 0; i < count; ++i) ticks << i;
  return ticks;
}

TEST(ValueLawTest, MapsPowerAndVolumeOntoTheHeight) {
  struct Case {
    CurveType type;
    float value;
    float y;
  };
  // Power spans 0 to 1 and volume 0 to 2, so power 0.5 and volume 1.0 both land on 50.
  for (const Case c : {Case{CurveType::kPower, 0.5f, 50}, Case{CurveType::kVolume, 1.0f, 50},
                       Case{CurveType::kPower, 1.0f, 0}, Case{CurveType::kVolume, 2.0f, 0},
                       Case{CurveType::kVolume, 0.0f, 100}}) {
    EXPECT_FLOAT_EQ(ValueToY(c.type, c.value, kHeight), c.y) << int(c.type) << " " << c.value;
  }
}

TEST(ColumnPassTest, UneditedVolumeLiesOnTheMiddleAcrossTheWholeWidth) {
  const QList<int> ticks = Ticks(20);
  const QList<float> curve(21, -1.0f);
  // The ticks cover 20 of the 31 columns; the rest must show the neutral volume too.
  QList<float> reference(31), edit(31), scratch;
  ReferenceColumns(reference, edit, ticks, CurveType::kVolume, NoService, kHeight, scratch);
  EditColumns(edit, ticks, CurveType::kVolume, curve, kHeight, scratch);
  for (int i = 0; i < 31; ++i) {
    ASSERT_FLOAT_EQ(reference.at(i), 50) << i;
    ASSERT_FLOAT_EQ(edit.at(i), 50) << i;
  }
}

TEST(ColumnPassTest, UnsetPowerShowsTheServiceValues) {
  const QList<int> ticks = Ticks(10);
  const QList<float> curve(11, -1.0f);
  QList<float> reference(11), edit(11), scratch;
  // The 0.25 lands on y 75. Tick 7 has neither a service value nor a curve value, so its column
  // stays empty.
  const auto service = [](int tick) { return tick < 5 ? 0.25f : -1.0f; };
  ReferenceColumns(reference, edit, ticks, CurveType::kPower, service, kHeight, scratch);
  EditColumns(edit, ticks, CurveType::kPower, curve, kHeight, scratch);
  EXPECT_FLOAT_EQ(edit.at(0), 75);
  EXPECT_FLOAT_EQ(reference.at(0), 75);
  EXPECT_FALSE(HasValue(edit.at(7)));
  EXPECT_FALSE(HasValue(reference.at(7)));
}

TEST(ColumnPassTest, SmoothingSparesThreeColumnsAtEachEndAndTheTopEdge) {
  QList<float> columns = {10, 90, 10, 90, 10, 0, 10, 90, 10, 90};
  QList<float> scratch;
  // The window reaches three columns to either side, which the outermost three do not have.
  SmoothColumns(columns, 10, scratch);
  EXPECT_EQ(columns.first(3), (QList<float>{10, 90, 10}));
  EXPECT_EQ(columns.last(3), (QList<float>{90, 10, 90}));
  // Index 3: 10, 90, 10, 90, 10 and 10 (the 0 takes no part).
  EXPECT_FLOAT_EQ(columns.at(3), 220.0f / 6);
  EXPECT_FLOAT_EQ(columns.at(5), 0);
}

TEST(ColumnPassTest, PreviewTakesTheCurveOverTheServiceAndNeutralVolumeWhereUnset) {
  const QList<int> ticks = Ticks(4);
  // 3.0 is beyond the volume's range and counts as unset, so it shows the neutral 50. The fifth
  // value has no column, because the ticks end at 3.
  QList<float> curve = {1.5f, -1.0f, 0.5f, 3.0f, 1.0f};
  QList<float> columns(5), scratch;
  PreviewColumns(columns, ticks, CurveType::kVolume, NoService, curve, kHeight, scratch);
  EXPECT_EQ(columns.first(4), (QList<float>{25, 50, 75, 50}));
  EXPECT_FALSE(HasValue(columns.at(4)));
}

}  // namespace
}  // namespace cantiva::params
