/*
 * Sends clicks, drags and wheel turns to the canvas view and checks what they do to the play
 * position, the scroll position and the automatic follow. Results are read from control_, from the
 * view's own scroll bars and from the requests noted in requests_. Timed behaviour runs on clock_,
 * so a pause or an edge scroll goes on only as far as a test advances it. At factor 1 a pixel is
 * 10 ticks and at 120 BPM a second is 960 ticks; the expected numbers rest on these two.
 */
#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "canvas_fixture.h"
#include "view/canvas/control_modifier.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_line_widget.h"

namespace cantiva::test {
namespace {

class ViewPointerTest : public CanvasTest {
 protected:
  // Puts the playhead somewhere no click lands, so that a seek shows.
  void ParkPlayhead() { control_.set_cur_play_time(100.0); }
  int PlayTick() const { return control_.cur_play_tick(); }
};

TEST_F(ViewPointerTest, AClickOnEmptyCanvasSeeksToTheSnappedTick) {
  // x 25 is tick 250 and snaps to the cell at 240; x 47 is tick 470 and goes there too. On the
  // beat grid 1000 becomes 960.
  const struct {
    bool beat_grid, control;
    Qt::MouseButton button;
    int x, tick;
  } cases[] = {{false, false, Qt::LeftButton, 25, 240},
               {false, false, Qt::RightButton, 47, 240},
               {true, false, Qt::LeftButton, 100, 960},
               {false, true, Qt::LeftButton, 25, 250},
               {true, true, Qt::RightButton, 100, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.beat_grid << c.control << c.x);
    const auto view = MakeView(c.beat_grid);
    ParkPlayhead();
    // The click itself carries no modifier; the snapping goes by the state that this guard sets.
    const ScopedControlModifier control(c.control);
    QTest::mouseClick(view->viewport(), c.button, {}, QPoint(c.x, 100));
    EXPECT_EQ(PlayTick(), c.tick);
  }
}

TEST_F(ViewPointerTest, ClicksOnItemsRubberBandsMiddleClicksAndTurnedOffSeekingDoNotSeek) {
  const auto view = MakeView(false);
  auto* item = view->grid_scene()->addRect(QRectF(200, 0, 100, 100));
  ParkPlayhead();
  const ScopedControlModifier released(false);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(250, 50));
  // The parked position: 100 s * 960 ticks. A click that does not seek leaves it there.
  EXPECT_EQ(PlayTick(), 96000);
  QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, QPoint(500, 50));
  EXPECT_EQ(PlayTick(), 96000);
  // 60 px right and 70 px down is far enough for a rubber band instead of a click.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(500, 150));
  QTest::mouseMove(view->viewport(), QPoint(560, 220));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(560, 220));
  EXPECT_EQ(PlayTick(), 96000);
  view->set_need_seek(false);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(500, 150));
  EXPECT_EQ(PlayTick(), 96000);
  view->set_need_seek(true);
  // The same click seeks once seeking is on again, which shows that the switch held it back and
  // not the spot: x 500 is tick 5000, in the cell starting at 20 * 240 = 4800.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(500, 150));
  EXPECT_EQ(PlayTick(), 4800);
  // Deleting an item takes it out of its scene, so the scene does not delete it a second time.
  delete item;
}

TEST_F(ViewPointerTest, APlainWheelPausesTheFollowForAWhileDuringPlayback) {
  const auto view = MakeView(false);
  control_.set_play(true);
  SendWheel(view->viewport(), {100, 100}, {0, -120});
  EXPECT_FALSE(view->open_view_scroll());
  clock_.Advance(1000);
  // The second wheel restarts the pause, which lasts 1800 ms from the latest wheel. Counted from
  // the first one it would end 800 ms after the second, and the check at 1799 would fail.
  SendWheel(view->viewport(), {100, 100}, {0, -120});
  clock_.Advance(1799);
  EXPECT_FALSE(view->open_view_scroll());
  clock_.Advance(1);
  EXPECT_TRUE(view->open_view_scroll());
}

TEST_F(ViewPointerTest, AWheelWhileStoppedPausesTheFollowUntilPlaybackStarts) {
  const auto view = MakeView(false);
  SendWheel(view->viewport(), {100, 100}, {0, -120});
  // While playback is stopped the pause has no time limit: five seconds change nothing, and the
  // start of playback ends it.
  clock_.Advance(5000);
  EXPECT_FALSE(view->open_view_scroll());
  control_.set_play(true);
  EXPECT_TRUE(view->open_view_scroll());
}

TEST_F(ViewPointerTest, ThePlayheadReentersAtTheLeftEdgeOnceItLeavesTheViewport) {
  const auto view = MakeView(false);
  control_.set_play(true);
  // 1000 px wide at factor 1: the viewport shows ticks 0 .. 10000 (10.4 s at 120 BPM).
  control_.set_cur_play_time(10.0);
  EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
  // 11 s is tick 10560, x 1056 and past the 1000-px viewport, so the view scrolls until that tick
  // stands at x 0. 10 s was x 960, still inside, and left the bar alone.
  control_.set_cur_play_time(11.0);
  EXPECT_DOUBLE_EQ(TickAt(*view, 0), 10560);
  // The follow needs both the view scroll and playback. Each is switched off in turn, and a
  // playhead at 30 s, far outside the viewport, then moves nothing.
  view->set_view_scroll(false);
  control_.set_cur_play_time(30.0);
  EXPECT_DOUBLE_EQ(TickAt(*view, 0), 10560);
  view->set_view_scroll(true);
  control_.set_play(false);
  control_.set_cur_play_time(30.0);
  EXPECT_DOUBLE_EQ(TickAt(*view, 0), 10560);
}

TEST_F(ViewPointerTest, ADragBeyondAnEdgeScrollsWithTheDistance) {
  const auto view = MakeView(false);
  QScrollBar* own = view->horizontalScrollBar();
  // At 30 px beyond the edge each 16-ms turn scrolls by 0.1 of a single step, rounded up so that a
  // small product still moves a whole pixel.
  const int step = static_cast<int>(std::ceil(own->singleStep() * 0.1));
  const int right = view->viewport()->width() - 1;
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(500, 200));
  QTest::mouseMove(view->viewport(), QPoint(right + 30, 200));
  EXPECT_EQ(view->auto_scroll_direction(), BaseGraphicsWidget::kRight);
  clock_.Advance(16);
  EXPECT_EQ(own->value(), step);
  // Two more turns: 1 + 2 = 3 steps.
  clock_.Advance(32);
  EXPECT_EQ(own->value(), 3 * step);
  // Back inside the edge zone the speed is kept; out of it the scrolling stops.
  QTest::mouseMove(view->viewport(), QPoint(right - 5, 200));
  clock_.Advance(16);
  EXPECT_EQ(own->value(), 4 * step);
  QTest::mouseMove(view->viewport(), QPoint(500, 200));
  clock_.Advance(160);
  EXPECT_EQ(own->value(), 4 * step);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(500, 200));
  // The release resets the speed, so that the next drag does not begin with the one reached here.
  EXPECT_DOUBLE_EQ(view->scroll_speed(), BaseGraphicsWidget::kMinScrollSpeed);
}

TEST_F(ViewPointerTest, ADragNearTheTopEdgeScrollsUpAtTheSmallestSpeed) {
  const auto view = MakeView(false);
  QScrollBar* own = view->verticalScrollBar();
  // Away from 0, to leave room for scrolling up.
  own->setValue(300);
  // The pointer stays inside the viewport, so there is no distance beyond the edge to raise the
  // speed above 0.02.
  const int step = static_cast<int>(std::ceil(own->singleStep() * 0.02));
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(500, 200));
  QTest::mouseMove(view->viewport(), QPoint(500, 5));
  EXPECT_EQ(view->auto_scroll_direction(), BaseGraphicsWidget::kUp);
  clock_.Advance(16);
  EXPECT_EQ(own->value(), 300 - step);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(500, 5));
  // One more turn after the release shows that the scrolling ended with the button.
  clock_.Advance(16);
  EXPECT_EQ(own->value(), 300 - step);
}

TEST_F(ViewPointerTest, TheMiddleButtonPansTheView) {
  const auto view = MakeView(false);
  view->hor_bar()->setValue(1000);
  view->ver_bar()->setValue(300);
  QTest::mousePress(view->viewport(), Qt::MiddleButton, {}, QPoint(500, 200));
  QTest::mouseMove(view->viewport(), QPoint(440, 250));
  // The content follows the pointer, so the bars move against it: 60 px left gives 1000 + 60, and
  // 50 px down gives 300 - 50. The next position is 60 px right of the press and 50 px above it,
  // hence 940 and 350.
  EXPECT_EQ(view->horizontalScrollBar()->value(), 1060);
  EXPECT_EQ(view->verticalScrollBar()->value(), 250);
  QTest::mouseMove(view->viewport(), QPoint(560, 150));
  EXPECT_EQ(view->horizontalScrollBar()->value(), 940);
  EXPECT_EQ(view->verticalScrollBar()->value(), 350);
  QTest::mouseRelease(view->viewport(), Qt::MiddleButton, {}, QPoint(560, 150));
}

// Records the angle of every wheel event that reaches the view's own bars.
class WheelRecorder : public QObject {
 public:
  QList<QPoint> angles;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Wheel)
      angles.append(static_cast<QWheelEvent*>(event)->angleDelta());
    // The event is only noted; false lets the bar handle it as usual.
    return false;
  }
};

TEST_F(ViewPointerTest, ShiftSlowsTheHorizontalWheelToASixteenth) {
  const auto view = MakeView(false);
  WheelRecorder recorder;
  view->horizontalScrollBar()->installEventFilter(&recorder);
  view->verticalScrollBar()->installEventFilter(&recorder);
  // x is divided by 16 and cut towards zero: -100 / 16 = -6.25 arrives as -6, 120 / 16 = 7.5 as 7
  // and 15 / 16 as 0. The vertical part passes unchanged. One recorder watches both bars, so the
  // single entry also shows that only one of them got the event.
  const struct {
    QPoint angle, arrives;
  } cases[] = {{{-100, 0}, {-6, 0}}, {{120, 0}, {7, 0}}, {{15, 240}, {0, 240}}};
  for (const auto& c : cases) {
    recorder.angles.clear();
    SendWheel(view->viewport(), {100, 100}, c.angle, Qt::ShiftModifier);
    EXPECT_EQ(recorder.angles, QList<QPoint>({c.arrives}));
  }
  recorder.angles.clear();
  SendWheel(view->viewport(), {100, 100}, {-100, 0});
  EXPECT_EQ(recorder.angles, QList<QPoint>({QPoint(-100, 0)}));
}

TEST_F(ViewPointerTest, AClickOnThePlayheadReachesTheCanvasBelow) {
  const auto view = MakeView(false);
  control_.set_cur_play_time(0.5);  // tick 480, x 48
  const ScopedControlModifier held(true);
  const QPoint on_playhead = view->viewport()->mapTo(view.get(), QPoint(48, 100));
  EXPECT_EQ(view->childAt(on_playhead), view->viewport());
  ASSERT_TRUE(requests_.isEmpty());
  // Clicking through the window lets Qt pick the receiving widget, as with a real mouse. Sent
  // straight to the viewport, the click would bypass the overlay and show nothing about it.
  QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, on_playhead);
  ASSERT_EQ(requests_.size(), 1);
  EXPECT_EQ(requests_.last().getType(), WorkRenderingRequestEvent::SeekPos);
  EXPECT_DOUBLE_EQ(requests_.last().getParameter().value("play_pos").toDouble(), 0.5);
}

}  // namespace
}  // namespace cantiva::test
