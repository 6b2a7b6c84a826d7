/*
 * Clicks on the roll's horizontal scroll bar and checks its two sides: the zoom buttons change the
 * time axis's factor around the view's centre, and the track scrolls. The bar is taken from the
 * open roll's view, so its clicks act on the same axis and viewport that the checks read.
 */
#include "view/piano/roll/scale_scrollbar.h"

#include <gtest/gtest.h>

#include <QTest>

#include "roll_fixture.h"
#include "view/canvas/scaled_x_axis.h"

namespace cantiva::test {
namespace {

class ScaleScrollbarTest : public RollTest {
 protected:
  ScaleScrollbarTest() {
    Open(track_, pattern_);
    // An unchecked cast: it relies on the view's horizontal bar really being a ScaleScrollbar.
    bar_ = static_cast<ScaleScrollbar*>(view_->hor_bar());
  }

  // Integer division picks pixel 499 of a 1000 px viewport, and the tick is cut to a whole number.
  int CentreTick() const {
    return static_cast<int>(view_->mapToSceneForX((viewport()->width() - 1) / 2) /
                            state_->scale_x()->PixelsPerTick());
  }

  ScaleScrollbar* bar_;
};

TEST_F(ScaleScrollbarTest, ThePlusButtonRaisesTheFactorByATenthOfItsRangeKeepingTheCentre) {
  ScaledXAxis* axis = state_->scale_x();
  const double before = axis->scale_factor();
  const int centre = CentreTick();
  QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, bar_->ZoomUpBtnRect().center());
  // The factor's upper end is 30, and one click adds a tenth of the span from the minimum.
  EXPECT_NEAR(axis->scale_factor(), before + (30 - axis->MinScaleFactor()) / 10, 1e-9);
  EXPECT_NEAR(CentreTick(), centre, 10);
  // Despite its name, this button lowers the factor, by the same amount.
  QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, bar_->ZoomInBtnRect().center());
  EXPECT_NEAR(axis->scale_factor(), before, 1e-9);
}

TEST_F(ScaleScrollbarTest, AClickOnTheTrackJumpsToItsPlace) {
  // Starts from the middle, so that arriving at 0 can be told from not having moved.
  bar_->setValue(bar_->maximum() / 2);
  QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  EXPECT_EQ(bar_->value(), 0);
  // The same press that jumps also takes hold of the thumb, so a drag can follow without a second
  // press.
  EXPECT_EQ(bar_->drag_state(), ScaleScrollbar::kThumb);
  QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  EXPECT_EQ(bar_->drag_state(), ScaleScrollbar::kIdle);
}

}  // namespace
}  // namespace cantiva::test
