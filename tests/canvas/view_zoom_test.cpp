/*
 * Checks zooming, the scroll position that goes with it, and the layout of ruler, playhead overlay
 * and custom bars around the viewport. The anchored zoom tests share one pattern: note the tick at
 * a fixed x, zoom by wheel or pinch, then compare the factor and the tick at that x. The scroll
 * position has to change along with the factor, or the anchor tick would drift away. Signals
 * emitted on scale_x() play the part of side widgets that share the axis.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>

#include "canvas_fixture.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_line_widget.h"
#include "view/canvas/time_scale_widget.h"

namespace cantiva::test {
namespace {

using ViewZoomTest = CanvasTest;

TEST_F(ViewZoomTest, ControlWheelZoomsTimeAroundThePointer) {
  const struct {
    int notch;
    double factor;
  } cases[] = {{120, 1.2}, {-120, 0.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notch);
    const auto view = MakeView(false);
    view->hor_bar()->setValue(1000);
    // This is tick (1000 + 300) / 0.1 = 13000. At factor 1.2 it lies at 1560 px, so the bar has to
    // go to 1260; at 0.8 it lies at 1040 px and the bar goes to 740.
    const double before = TickAt(*view, 300);
    SendWheel(view->viewport(), {300.4, 50}, {0, c.notch}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), c.factor);
    EXPECT_NEAR(TickAt(*view, 300), before, 1.0);
  }
}

TEST_F(ViewZoomTest, AtTheLargestFactorTheViewMovesByLessThanOneTick) {
  const auto view = MakeView(false);
  view->scale_x()->set_scale_factor(30);
  // At factor 30 a tick is 3 px, and (50005 + 300) / 3 = 16768.33 puts the anchor between two
  // ticks. Rounding it to a whole tick may shift the view, but by less than that tick.
  view->hor_bar()->setValue(50005);
  const double before = TickAt(*view, 300);
  SendWheel(view->viewport(), {300, 50}, {0, 120}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 30);
  EXPECT_LT(std::abs(TickAt(*view, 300) - before), 1.0);
}

TEST_F(ViewZoomTest, ThePinchZoomsAroundTheViewportCentre) {
  const auto view = MakeView(false);
  view->hor_bar()->setValue(2000);
  const int centre = (view->viewport()->width() - 1) / 2;
  const double before = TickAt(*view, centre);
  // The event's position is far from the centre, so the check below would notice a zoom around the
  // pointer. The value 0.5 multiplies the factor by 1 + 0.5.
  QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 1,
                            {10, 10}, {10, 10}, {10, 10}, 0.5, {});
  EXPECT_TRUE(QApplication::sendEvent(view.get(), &pinch));
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 1.5);
  // The view scrolls by whole pixels: the centre tick stays within one pixel.
  EXPECT_NEAR(TickAt(*view, centre), before, 1 / (0.1 * 1.5));

  // A pinch that arrives at the viewport has to work the same way: 1.5 * (1 + 1.0) = 3.
  QNativeGestureEvent over_viewport(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                    1, {10, 10}, {10, 10}, {10, 10}, 1.0, {});
  QApplication::sendEvent(view->viewport(), &over_viewport);
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 3.0);

  QNativeGestureEvent rotate(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 1,
                             {10, 10}, {10, 10}, {10, 10}, 0.5, {});
  // Called directly to see the return value: false means that the gesture was not handled.
  EXPECT_FALSE(view->NativeGestureEvent(&rotate));
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 3.0);
}

TEST_F(ViewZoomTest, AltWheelGoesToTheVerticalZoomFirst) {
  const auto view = MakeView(false);
  control_.set_play(true);
  view->set_takes_y_zoom(true);
  const int before = view->verticalScrollBar()->value();
  SendWheel(view->viewport(), {100, 100}, {0, -120}, Qt::AltModifier);
  // The vertical zoom took the wheel, so it neither paused the follow nor scrolled the view.
  EXPECT_EQ(view->y_zoom_deltas(), QList<double>({-120}));
  EXPECT_TRUE(view->open_view_scroll());
  EXPECT_EQ(view->verticalScrollBar()->value(), before);

  view->set_takes_y_zoom(false);
  // The wheel is offered to the vertical zoom again, hence two deltas; once refused it acts as a
  // plain wheel, which pauses the follow.
  SendWheel(view->viewport(), {100, 100}, {0, -120}, Qt::AltModifier);
  EXPECT_EQ(view->y_zoom_deltas().size(), 2);
  EXPECT_FALSE(view->open_view_scroll());
}

TEST_F(ViewZoomTest, AlignTickToXPutsTheTickThere) {
  const auto view = MakeView(false);
  view->scale_x()->set_scale_factor(2);
  // Factor 2 gives 0.2 px per tick: 48000 lies at 9600 px, so the bar has to go to 9400.
  view->AlignTickToX(48000, 200);
  EXPECT_DOUBLE_EQ(TickAt(*view, 200), 48000);
  emit view->scale_x()->OtherWidgetScrollXChanged(9600, 0);
  EXPECT_DOUBLE_EQ(TickAt(*view, 0), 9600);
}

TEST_F(ViewZoomTest, ASideWidgetsWheelActsAsTheViewsOwn) {
  const auto view = MakeView(false);
  emit view->scale_x()->OtherWidgetScaleXChanged(120, QPointF(100, 0));
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), 1.2);
  view->hor_bar()->setValue(5000);
  // The signal passes a pointer to this stack event. That works because a direct connection runs
  // its slots before emit returns; a queued one would see a dead event.
  QWheelEvent wheel({100, 100}, {100, 100}, {}, {-120, 0}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  emit view->scale_x()->OtherWidgetScrollChanged(&wheel);
  EXPECT_NE(view->horizontalScrollBar()->value(), 5000);
}

TEST_F(ViewZoomTest, AResizeReclampsTheFactorToTheNewSongLength) {
  const auto view = MakeView(false);
  // 1920 ticks are only 192 px at factor 1. The factor is raised until the song fills the
  // viewport, for 1000 px to 1000 / 0.1 / 1920 = 5.21.
  work().set_duration(1920);
  view->TryResize();
  EXPECT_DOUBLE_EQ(view->scale_x()->scale_factor(), view->viewport()->width() / 0.1 / 1920);
}

TEST_F(ViewZoomTest, RulerAndPlayheadCoverTheViewportWidth) {
  const auto view = MakeView(false, {800, 300});
  EXPECT_EQ(view->time_scale()->geometry(), QRect(0, 0, 800, 35));
  // The overlay lies over both the ruler and the viewport, 35 + 300 px.
  EXPECT_EQ(view->time_line()->geometry(), QRect(0, 0, 800, 335));
  EXPECT_EQ(view->viewport()->geometry(), QRect(0, 35, 800, 300));
}

TEST_F(ViewZoomTest, CustomBarsFollowThePageOfTheViewAfterAResize) {
  const auto view = MakeView(false, {1000, 400}, 1000);
  // 335 px less 35 for the ruler leave a page of 300, and of the 1000-px scene 1000 - 300 = 700
  // remain to scroll.
  view->resize(600, 335);
  EXPECT_EQ(view->hor_bar()->pageStep(), 600);
  EXPECT_EQ(view->ver_bar()->pageStep(), 300);
  EXPECT_EQ(view->hor_bar()->maximum(), view->horizontalScrollBar()->maximum());
  EXPECT_EQ(view->ver_bar()->maximum(), 700);
}

TEST_F(ViewZoomTest, CustomBarsLieInsideTheFrameAndTheVerticalOneOnlyWhenNeeded) {
  const auto tall = MakeView(false, {800, 300}, 1000);
  // The view is 800 x 335; bars are 8 px thick and 4 px from the edges.
  EXPECT_EQ(tall->hor_bar()->geometry(), QRect(QPoint(4, 323), QPoint(787, 330)));
  // Corners are inclusive. The bar starts 4 px below the 35-px ruler and ends just above the
  // horizontal bar, which in turn stops at 787, just before this one.
  EXPECT_EQ(tall->ver_bar()->geometry(), QRect(QPoint(788, 39), QPoint(795, 322)));
  EXPECT_TRUE(tall->ver_bar()->isVisible());
  const auto flat = MakeView(false, {800, 300}, 100);
  EXPECT_FALSE(flat->ver_bar()->isVisible());
  // Without the vertical bar the horizontal one also takes its 8 px, up to 795.
  EXPECT_EQ(flat->hor_bar()->geometry(), QRect(QPoint(4, 323), QPoint(795, 330)));
}

}  // namespace
}  // namespace cantiva::test
