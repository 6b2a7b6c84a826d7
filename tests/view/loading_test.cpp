/*
 * Drives the loading overlay and two small spinners through simulated time, so no test waits for
 * real timers. Advancing the clock fires the animation steps and the automatic hiding, and the
 * tests then read visibility, dot radii or angles. CvLoading starts its timers in ShowLoading,
 * while CvLoading1 turns as soon as it is built.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <array>
#include <memory>

#include "manual_ui_clock.h"
#include "view/common/loading/cv_loading.h"
#include "view/common/loading/cv_loading1.h"
#include "view/common/loading/cv_sm_loading.h"

namespace cantiva {
namespace {

class LoadingTest : public ::testing::Test {
 protected:
  // Declared first, so the clock exists before the widget is built and outlives it.
  test::ManualUiClock clock_;
  std::unique_ptr<CvLoading> loading_ = std::make_unique<CvLoading>();
};

TEST_F(LoadingTest, HidesItselfFifteenSecondsAfterItWasShown) {
  loading_->ShowLoading();
  EXPECT_TRUE(loading_->isVisible());
  clock_.Advance(CvLoading::kAutoHideMs - 1);
  EXPECT_TRUE(loading_->isVisible());
  clock_.Advance(1);
  EXPECT_FALSE(loading_->isVisible());
}

TEST_F(LoadingTest, ShowingAgainDoesNotRestartTheLimit) {
  loading_->ShowLoading();
  clock_.Advance(10000);
  loading_->ShowLoading();
  // 10000 ms have passed since the first show, so this completes the limit counted from there. Had
  // the second show restarted it, 10000 ms would still be left.
  clock_.Advance(CvLoading::kAutoHideMs - 10000);
  EXPECT_FALSE(loading_->isVisible());
}

TEST_F(LoadingTest, HideStopsTheAnimationAndTheLimit) {
  loading_->HideLoading();  // hidden already: only the timers stop
  EXPECT_FALSE(loading_->isVisible());
  loading_->ShowLoading();
  // One step moves the dots off their initial places, so the comparison below is made in the
  // middle of a cycle.
  clock_.Advance(CvLoading::kAnimationMs);
  loading_->HideLoading();
  EXPECT_FALSE(loading_->isVisible());
  const auto radii = loading_->dot_radii();
  clock_.Advance(CvLoading::kAutoHideMs);
  EXPECT_EQ(loading_->dot_radii(), radii);
  EXPECT_FALSE(loading_->isVisible());
}

TEST_F(LoadingTest, LargestDotMovesOnePlaceEveryHundredMillisecondsAndReturnsAfterEight) {
  const std::array<int, 8> initial = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(loading_->dot_radii(), initial);
  loading_->ShowLoading();
  clock_.Advance(CvLoading::kAnimationMs);
  EXPECT_EQ(loading_->dot_radii(), (std::array<int, 8>{8, 1, 2, 3, 4, 5, 6, 7}));
  // With the step above this makes 1 + 7 = 8 steps, one full round of the eight dots.
  clock_.Advance(7 * CvLoading::kAnimationMs);
  EXPECT_EQ(loading_->dot_radii(), initial);
}

TEST(SmallSpinnersTest, RingTurnsOneDegreePerStepAndWrapsAfterAFullTurn) {
  test::ManualUiClock clock;
  CvLoading1 spinner;
  clock.Advance(CvLoading1::kStepMs * 359);
  EXPECT_EQ(spinner.angle(), 359);
  clock.Advance(CvLoading1::kStepMs);
  EXPECT_EQ(spinner.angle(), 0);
}

TEST(SmallSpinnersTest, ClickTogglesTheSmallSpinnerAndItsTip) {
  CvSmLoading spinner;
  spinner.resize(20, 20);
  EXPECT_TRUE(spinner.isOpenLoadind());
  QTest::mouseClick(&spinner, Qt::LeftButton);
  EXPECT_FALSE(spinner.isOpenLoadind());
  // The tip names what the next click will do: it offers to switch on while the spinner is off,
  // and the reverse.
  EXPECT_EQ(spinner.toolTip(), QStringLiteral("开启合成渲染loading..."));
  QTest::mouseClick(&spinner, Qt::LeftButton);
  EXPECT_TRUE(spinner.isOpenLoadind());
  EXPECT_EQ(spinner.toolTip(), QStringLiteral("关闭合成渲染loading..."));
}

TEST(SmallSpinnersTest, AnimationValuesSetTheStartAngle) {
  CvSmLoading spinner;
  // The start angle is the value plus 270, less 360 once the sum exceeds 360. So 90 gives 360,
  // which is kept, 91 gives 361 and thus 1, and 360 gives 630 and thus 270.
  const struct {
    int value;
    int start_angle;
  } cases[] = {{0, 270}, {90, 360}, {91, 1}, {360, 270}};
  for (const auto& c : cases) {
    spinner.animValueChanged(c.value);
    EXPECT_EQ(spinner.start_angle(), c.start_angle) << c.value;
  }
}

}  // namespace
}  // namespace cantiva
