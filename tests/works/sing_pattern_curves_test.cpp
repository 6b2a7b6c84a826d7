/*
 * Checks how a singing pattern's pitch, power and volume curves are stored, copied and sampled. A
 * curve holds one float per tick plus one for the end tick, so a duration of 10 gives 11 entries,
 * and -1 marks a tick without a value. Tests write ticks through the mutable GetCurve, then read
 * them back as fixed-step samples, edited volume stretches or slices. The fixture's Work supplies
 * the tempo for converting between ticks and seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "log_capture.h"
#include "song_builder.h"
#include "util/line_util.h"

namespace cantiva {
namespace {

// 120 BPM: 960 ticks per second.
class SingPatternCurvesTest : public ::testing::Test {
 protected:
  std::shared_ptr<Work> work_ = test::MakeWork();
};

// A copy of a pattern shares its curves until one of them writes; reading a copy's curves leaves
// them shared.
TEST_F(SingPatternCurvesTest, AConstReadOfACopysCurveLeavesItSharedWithTheOriginal) {
  SingPattern original(0, 960);
  const auto copy = std::static_pointer_cast<const SingPattern>(original.Clone());
  for (const CurveType type : {CurveType::kPitch, CurveType::kPower, CurveType::kVolume}) {
    // as_const picks the const overload for the non-const original, and constData() never detaches
    // a QList. Mutable access on either side could give it a buffer of its own, and the pointers
    // would then differ.
    EXPECT_EQ(copy->GetCurve(type).constData(), std::as_const(original).GetCurve(type).constData())
        << static_cast<int>(type);
  }
}

TEST_F(SingPatternCurvesTest, InterpolationRefusesAnEmptyWindowOrStep) {
  SingPattern pattern(0, 960);
  for (const auto& [start, end, step] :
       {std::tuple{1.0, 1.0, 0.005}, std::tuple{0.0, 1.0, 0.0}, std::tuple{0.0, 1.0, -0.1}}) {
    test::LogCapture log;
    EXPECT_EQ(pattern.CurveInterpolation(*work_, start, end, step), nullptr);
    EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Interpolation time error"));
  }
}

TEST_F(SingPatternCurvesTest, InterpolationSamplesEveryStep) {
  SingPattern pattern(0, 960);
  const auto samples = pattern.CurveInterpolation(*work_, 0, 1, 0.005);
  ASSERT_NE(samples, nullptr);
  // Both ends are sampled: 1 s / 0.005 s is 200 steps, hence 201 values.
  EXPECT_EQ(samples->Size(), 201);
  EXPECT_EQ(samples->Curve(0), QList<float>(201, -1.0f));
}

TEST_F(SingPatternCurvesTest, InterpolationConvertsAndFiltersValues) {
  struct Case {
    CurveType type;
    float stored;
    float expected;
  };
  // Pitch is stored as a note number and comes out as a frequency, except that 0 comes out as -1.
  // Power above 1 or NaN becomes -1, while volume may exceed 1.
  const Case cases[] = {
      {CurveType::kPitch, 60.0f, LineUtil::GetF0(60.0)},
      {CurveType::kPitch, -1.0f, -1.0f},
      {CurveType::kPitch, 0.0f, -1.0f},
      {CurveType::kPower, 1.2f, -1.0f},
      {CurveType::kPower, 0.0f, 0.0f},
      {CurveType::kPower, 1.0f, 1.0f},
      {CurveType::kPower, NAN, -1.0f},
      {CurveType::kVolume, 1.7f, 1.7f},
      {CurveType::kVolume, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    // A pattern at one second: tick 960 + 480 is half a second into it.
    SingPattern pattern(960, 960);
    pattern.GetCurve(c.type)[480] = c.stored;
    // Window times count from the pattern's start, so 0.5 s reads index 480. The extra 0.001 s
    // keeps the window from being empty, which would return nullptr.
    const auto samples = pattern.CurveInterpolation(*work_, 0.5, 0.5 + 0.001, 0.005);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->Curve(static_cast<int>(c.type))[0], c.expected)
        << static_cast<int>(c.type) << " " << c.stored;
  }
}

TEST_F(SingPatternCurvesTest, InterpolationOutsideThePatternTakesItsEnds) {
  SingPattern pattern(960, 960);
  pattern.GetCurve(CurveType::kVolume)[0] = 0.25f;
  pattern.GetCurve(CurveType::kVolume)[960] = 1.5f;
  // Samples fall at -0.5, 0, 0.5, 1 and 1.5 s. The first is held at index 0 and the last at index
  // 960, while 0.5 s reads the unset index 480.
  const auto samples = pattern.CurveInterpolation(*work_, -0.5, 1.5, 0.5);
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(samples->Curve(2), (QList<float>{0.25f, 0.25f, -1.0f, 1.5f, 1.5f}));
}

TEST_F(SingPatternCurvesTest, VolumeStretchIsSampledEveryTenMilliseconds) {
  SingPattern pattern(0, 960);
  QList<float>& volume = pattern.GetCurve(CurveType::kVolume);
  // Ticks 100 to 580 span 480 ticks, or 0.5 s, giving 50 samples. The offset uses the same 10 ms
  // unit: 100 / 960 is 0.104 s, so 10.
  for (int i = 100; i <= 580; ++i) volume[i] = 0.8f;
  test::LogCapture log;
  const auto fragment = pattern.GetCurveToAudio(*work_, CurveType::kVolume);
  ASSERT_EQ(fragment->values.size(), 1);
  EXPECT_EQ(fragment->values[0], QList<float>(50, 0.8f));
  EXPECT_EQ(fragment->offsets, QList<int>{10});
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "start time "));
}

TEST_F(SingPatternCurvesTest, VolumeStretchOpenAtTheLastTickIsHandedOver) {
  SingPattern pattern(0, 600);
  QList<float>& volume = pattern.GetCurve(CurveType::kVolume);
  for (int i = 100; i < 600; ++i) volume[i] = 0.5f;
  const auto fragment = pattern.GetCurveToAudio(*work_, CurveType::kVolume);
  ASSERT_EQ(fragment->values.size(), 1);
  EXPECT_EQ(fragment->offsets, QList<int>{10});
  // Ticks 100 to 599: 499 / 960 s, sampled every 10 ms.
  EXPECT_EQ(fragment->values[0].size(), 52);
}

TEST_F(SingPatternCurvesTest, VolumeStretchesThatYieldNothing) {
  struct Case {
    const char* name;
    CurveType type;
    QList<int> edited_ticks;
  };
  const Case cases[] = {
      {"single edited tick", CurveType::kVolume, {300}},
      {"unedited curve", CurveType::kVolume, {}},
      {"pitch type", CurveType::kPitch, {1, 2, 3, 4}},
      {"power type", CurveType::kPower, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SingPattern pattern(0, 960);
    // The edits go to the volume curve whatever the case's type, so the pitch and power cases show
    // that the requested type alone empties the result.
    for (int tick : c.edited_ticks) pattern.GetCurve(CurveType::kVolume)[tick] = 1.0f;
    const auto fragment = pattern.GetCurveToAudio(*work_, c.type);
    ASSERT_NE(fragment, nullptr);
    EXPECT_TRUE(fragment->values.isEmpty()) << c.name;
    EXPECT_TRUE(fragment->offsets.isEmpty()) << c.name;
  }
}

TEST_F(SingPatternCurvesTest, TwoStretchesKeepTheirOffsets) {
  SingPattern pattern(0, 1920);
  QList<float>& volume = pattern.GetCurve(CurveType::kVolume);
  for (int i = 0; i < 96; ++i) volume[i] = 1.0f;
  // 0 is a set value, unlike -1, so silence forms a stretch too. It starts at tick 960, which is 1
  // s and therefore offset 100.
  for (int i = 960; i < 1056; ++i) volume[i] = 0.0f;
  const auto fragment = pattern.GetCurveToAudio(*work_, CurveType::kVolume);
  EXPECT_EQ(fragment->offsets, (QList<int>{0, 100}));
  ASSERT_EQ(fragment->values.size(), 2);
  EXPECT_EQ(fragment->values[1].first(), 0.0f);
}

TEST_F(SingPatternCurvesTest, GetCurvesNeverIncludesTheLastIndex) {
  SingPattern pattern(0, 100);
  EXPECT_EQ(pattern.GetCurves(100, 5), nullptr);
  EXPECT_EQ(pattern.GetCurves(150, 5), nullptr);
  // Entries run from 0 to 100 but a slice stops before 100, so only 10 of the 50 requested remain.
  const auto tail = pattern.GetCurves(90, 50);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->Size(), 10);
  EXPECT_EQ(pattern.GetCurves(0, 20)->Size(), 20);
}

TEST_F(SingPatternCurvesTest, ClearUserPitchLeavesTheOtherCurves) {
  SingPattern pattern(0, 10);
  for (int type = 0; type < kCurveTypeCount; ++type) pattern.curves()->Curve(type).fill(0.5f);
  pattern.ClearUserPitch();
  EXPECT_EQ(pattern.GetCurve(CurveType::kPitch), QList<float>(11, -1.0f));
  EXPECT_EQ(pattern.GetCurve(CurveType::kPower), QList<float>(11, 0.5f));
  EXPECT_EQ(pattern.GetCurve(CurveType::kVolume), QList<float>(11, 0.5f));
}

TEST_F(SingPatternCurvesTest, CopiesAndSingleValues) {
  auto source = std::make_shared<SingPattern>(0, 10);
  source->SetCurveValue(CurveType::kPower, 4, 0.75f);
  // Valid indexes are 0 to 10. Writes at 11 and -1 are dropped and do not grow the list.
  source->SetCurveValue(CurveType::kPower, 11, 0.75f);
  source->SetCurveValue(CurveType::kPower, -1, 0.75f);
  EXPECT_EQ(source->GetCurve(CurveType::kPower).size(), 11);
  SingPattern target(0, 10);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetCurve(CurveType::kPower)[4], 0.75f);
  QList<float> copy = target.CloneCurve(CurveType::kPower);
  copy[4] = 0.0f;
  EXPECT_EQ(target.GetCurve(CurveType::kPower)[4], 0.75f);
}

}  // namespace
}  // namespace cantiva
