/*
 * Drives the whole piano page by clicks, resizes and signals, and checks the geometry and state
 * that follow. Every test starts from a fresh PageTest page; those that need a pattern in the roll
 * open one or have the module service switch to one. After a resize the tests run the event loop
 * before they measure, because layout and scroll bars settle through events. The busy indicator is
 * followed by its arc angle, stepped by direct repaints or by the manual clock.
 */
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "models/module/piano_module_service.h"
#include "page_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/params/params_area.h"
#include "view/piano/roll/piano_left_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/tool_bar/loading_widget.h"

namespace cantiva::test {

namespace {

using PianoAreaTest = PageTest;

TEST_F(PianoAreaTest, TheParameterAreaHoldsTheRollsScrollBarsAboveIt) {
  Open(track_, pattern_);
  form().params_btn_->click();
  ASSERT_TRUE(page_->params_area()->isVisible());
  EXPECT_EQ(state_->params_widget_count(), 1);
  EXPECT_EQ(page_->view()->ScrollbarBottomMargin(), page_->params_area()->height());
  form().params_btn_->click();
  EXPECT_FALSE(page_->params_area()->isVisible());
  EXPECT_EQ(page_->view()->ScrollbarBottomMargin(), 0);

  // The height changes while the area is hidden, so the margin must be read from the area when it
  // is shown again, not kept from the first click.
  page_->params_area()->setFixedHeight(200);
  form().params_btn_->click();
  EXPECT_EQ(page_->view()->ScrollbarBottomMargin(), 200);
}

TEST_F(PianoAreaTest, AfterAResizeTheParameterAreaSpansTheBottomEdge) {
  form().params_btn_->click();
  page_->params_area()->setFixedHeight(200);
  page_->resize(900, 640);
  QCoreApplication::processEvents();
  // The top edge is 640 - 200 = 440, and the width follows the page's 900.
  EXPECT_EQ(page_->params_area()->geometry(), QRect(0, 440, 900, 200));
}

TEST_F(PianoAreaTest, JumpPatternViewPortCentresTheTick) {
  Open(track_, pattern_);
  PianoWidget* view = page_->view();
  // The part of the view's width its viewport does not get. Added to 801, it makes the viewport
  // 801 wide, so the middle pixel is exactly (801 - 1) / 2 = 400.
  const int width_outside = view->width() - view->viewport()->width();
  page_->resize(801 + width_outside, 700);
  QCoreApplication::processEvents();
  ASSERT_EQ(view->viewport()->width(), 801);
  page_->JumpPatternViewPort(9600, 60);
  const QPointF scene(state_->scale_x()->TickToSceneX(9600), 0);
  EXPECT_EQ(view->mapFromScene(scene).x(), 400);
}

TEST_F(PianoAreaTest, TheBusSwitchesThePatternAndTheToolBarFollows) {
  QSignalSpy switched(state_, &PianoState::SnSwitchPattern);
  emit PianoModuleService::instance()->SwitchPattern(rap_track_, rap_pattern_);
  EXPECT_EQ(state_->pattern(), rap_pattern_);
  EXPECT_EQ(switched.count(), 1);
  EXPECT_FALSE(form().tool_rap_type_container->isHidden());
}

TEST_F(PianoAreaTest, TheQuantizeCornerSitsOverTheKeyStrip) {
  PianoLeftWidget* corner = page_->left_widget();
  EXPECT_EQ(corner->parentWidget(), page_->view());
  EXPECT_EQ(corner->pos(), QPoint(0, 0));
  EXPECT_EQ(corner->quantize_btn()->size(), QSize(20, 20));
}

TEST_F(PianoAreaTest, TheBusyArcComesBackToItsFirstAngleAfterTenFrames) {
  LoadingWidget* busy = form().render_loading;
  emit control_.SetRenderStatus(true);
  ASSERT_TRUE(busy->showing());
  const int first = busy->ArcStartAngle();
  QList<int> angles;
  for (int frame = 0; frame < 10; ++frame) {
    // repaint() paints at once, so each pass is one frame. The clock stands still here: the angle
    // moves with the painting.
    busy->repaint();
    angles.append(busy->ArcStartAngle());
  }
  EXPECT_NE(angles.first(), first);
  // Qt counts arc angles in sixteenths of a degree, so a full turn is 360 * 16 = 5760. The
  // remainder lets the angle have run past whole turns.
  EXPECT_EQ(angles.last() % (360 * 16), first % (360 * 16));
  emit control_.SetRenderStatus(false);
  EXPECT_FALSE(busy->showing());
  emit control_.SetRenderStatus(true);
  // Showing the indicator again starts from the exact first angle, with no whole turns left over.
  EXPECT_EQ(busy->ArcStartAngle(), first);
}

TEST_F(PianoAreaTest, TheBusyIndicatorRepaintsEverySixtyMilliseconds) {
  LoadingWidget* busy = form().render_loading;
  emit control_.SetRenderStatus(true);
  const int first = busy->ArcStartAngle();
  clock_.Advance(LoadingWidget::kFrameMs * 10);
  // Lets paints that the ticks queued run before the angle is read.
  QCoreApplication::processEvents();
  EXPECT_NE(busy->ArcStartAngle(), first);
}

}  // namespace

}  // namespace cantiva::test
