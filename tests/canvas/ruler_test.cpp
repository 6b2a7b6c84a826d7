/*
 * Drives the ruler with mouse and wheel events and checks the loop, the play position, the zoom
 * and the unsaved state that follow. The height of a press decides its meaning: at y 5 it takes
 * hold of the loop or its handles, at y 25 it seeks, even at an x inside the loop. Hit testing
 * uses the loop as last painted, so a test that sets the loop directly must repaint before it
 * sends the mouse. The final test reads back the painted numbers and bar lines.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "canvas_fixture.h"
#include "recording_paint_device.h"
#include "view/canvas/control_modifier.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/edit/session/song_edits.h"

namespace cantiva::test {
namespace {

// At factor 1 a ruler x is a tick / 10; the loop 1920 .. 7680 lies at x 192 .. 768.
class RulerTest : public CanvasTest {
 protected:
  // The first paint gives hit testing its loop positions. view_ has to be declared before ruler_,
  // which is taken from it.
  RulerTest() : view_(MakeView(false)), ruler_(view_->time_scale()) { ruler_->repaint(); }

  void Drag(int from_x, int to_x, int y = 5) {
    QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(from_x, y));
    QTest::mouseMove(ruler_, QPoint(to_x, y));
    QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(to_x, y));
  }
  std::pair<int, int> Loop() { return {work().loop_start(), work().loop_end()}; }

  std::unique_ptr<TestCanvasView> view_;
  TimeScaleWidget* ruler_;
};

TEST_F(RulerTest, TheLoopHandlesSnapAndKeepTheLoopTwoBeatsLong) {
  const struct {
    bool control;
    int from_x, to_x;
    std::pair<int, int> loop;
  } cases[] = {{false, 192, 650, {6480, 7680}}, {false, 192, 700, {1920, 7680}},
               {true, 192, 655, {6550, 7680}},  {false, 768, 300, {1920, 2880}},
               {false, 768, 250, {1920, 7680}}, {false, 768, 2000, {1920, 19920}}};
  // A start dragged to x 650 is tick 6500 and snaps to 6480; with Control held, x 655 stays at
  // 6550. The loop needs 960 ticks, so with its end at 7680 the start may go no further than 6720.
  // A drag to x 700 passes that and is refused, not cut to the limit: the start stays at 1920. In
  // the same way the end may come down to 2880, but x 250 leaves it at 7680.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from_x << " to " << c.to_x);
    work().set_loop_start(1920);
    work().set_loop_end(7680);
    ruler_->repaint();
    const ScopedControlModifier control(c.control);
    Drag(c.from_x, c.to_x);
    EXPECT_EQ(Loop(), c.loop);
  }
}

TEST_F(RulerTest, TheDraggedLoopRegionNeverLeavesTheSong) {
  QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(400, 5));
  QTest::mouseMove(ruler_, QPoint(300, 5));
  // 100 px to the left are 1000 ticks, which snapping turns into a move by 960. The length of 5760
  // is kept.
  EXPECT_EQ(Loop(), std::make_pair(960, 6720));
  QTest::mouseMove(ruler_, QPoint(100, 5));
  // A further move left would put the start below 0, so the loop stays where the last valid move
  // left it.
  EXPECT_EQ(Loop(), std::make_pair(960, 6720));
  // The song ends at 12000: the loop end may reach it, not pass it.
  work().set_duration(12000);
  QTest::mouseMove(ruler_, QPoint(800, 5));
  EXPECT_EQ(Loop(), std::make_pair(6000, 11760));
  QTest::mouseMove(ruler_, QPoint(830, 5));
  // 6240 + 5760 = 12000: ending exactly on the song end is allowed.
  EXPECT_EQ(Loop(), std::make_pair(6240, 12000));
  QTest::mouseMove(ruler_, QPoint(860, 5));
  EXPECT_EQ(Loop(), std::make_pair(6240, 12000));
  QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(860, 5));
  // A press that became a drag must not toggle looping at its release, as a plain click does.
  EXPECT_FALSE(work().is_loop_open());
}

TEST_F(RulerTest, AClickOnTheLoopRegionTogglesLooping) {
  QTest::mouseClick(ruler_, Qt::LeftButton, {}, QPoint(400, 5));
  EXPECT_TRUE(work().is_loop_open());
  QTest::mouseClick(ruler_, Qt::LeftButton, {}, QPoint(400, 5));
  EXPECT_FALSE(work().is_loop_open());
  // Only the left button toggles.
  QTest::mouseClick(ruler_, Qt::RightButton, {}, QPoint(400, 5));
  EXPECT_FALSE(work().is_loop_open());
}

TEST_F(RulerTest, EveryLoopEditTheProjectStoresMarksTheWorkOnceItEnds) {
  const std::function<void()> edits[] = {
      [&] { Drag(192, 650); },                                                 // start handle
      [&] { Drag(400, 300); },                                                 // region
      [&] { QTest::mouseClick(ruler_, Qt::LeftButton, {}, QPoint(400, 5)); },  // switch
      [&] { control_.SetLastPlayOpen(!work().is_last_play()); },
  };
  for (const auto& edit : edits) {
    // Each edit starts from the same loop, since the ones before it have moved it. The repaint,
    // MarkSaved and the spy come after this, so that only the edit itself is seen.
    work().set_loop_start(1920);
    work().set_loop_end(7680);
    ruler_->repaint();
    session_.MarkSaved();
    QSignalSpy changed(&session_.edits(), &SongEdits::Changed);
    edit();
    EXPECT_TRUE(session_.unsaved());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().at(0).value<SongChange>().Holds(SongChange::What::kLoop) ||
                changed.last().at(0).value<SongChange>().Holds(SongChange::What::kLastPlay));
  }
}

TEST_F(RulerTest, ADragMarksTheWorkOnlyAtTheReleaseAndNotWhenItEndsWhereItBegan) {
  session_.MarkSaved();
  QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(400, 5));
  QTest::mouseMove(ruler_, QPoint(300, 5));
  EXPECT_FALSE(session_.unsaved());
  // Back at the press position the loop is 1920 to 7680 again, so the release has no change to
  // mark.
  QTest::mouseMove(ruler_, QPoint(400, 5));
  QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(400, 5));
  EXPECT_EQ(Loop(), std::make_pair(1920, 7680));
  EXPECT_FALSE(session_.unsaved());
}

TEST_F(RulerTest, AClickSeeksToTheExactTimeAtPressAndReleaseWhileStopped) {
  // A position far from both expected ones, so that the press and the release each have to move
  // it.
  control_.set_cur_play_time(100.0);
  // Holds the Control state at released, whatever the real keyboard says.
  const ScopedControlModifier released(false);
  QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(300, 25));
  // x 300 is tick 3000, and 120 BPM with 480 ticks per beat make 960 ticks per second: 3.125 s.
  // The seek is not snapped, as tick 3010 at the release shows.
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 3000 / 960.0);
  QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(301, 25));
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 3010 / 960.0);
}

TEST_F(RulerTest, WhilePlayingAClickSeeksOnlyAtTheRelease) {
  control_.set_play(true);
  control_.set_cur_play_time(1.0);
  QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(300, 25));
  // Playback keeps its position on the press; only the release moves it.
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 1.0);
  QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(301, 25));
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 3010 / 960.0);
}

TEST_F(RulerTest, DraggingOutsideTheLoopSeeksAlong) {
  control_.set_play(true);
  QTest::mousePress(ruler_, Qt::LeftButton, {}, QPoint(300, 25));
  QTest::mouseMove(ruler_, QPoint(500, 25));
  // Unlike the press, a move seeks at once even during playback.
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 5000 / 960.0);
  EXPECT_EQ(ruler_->cursor().shape(), Qt::SizeHorCursor);
  QTest::mouseRelease(ruler_, Qt::LeftButton, {}, QPoint(520, 25));
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 5200 / 960.0);
}

TEST_F(RulerTest, AVerticalWheelZoomsAndAHorizontalOneScrolls) {
  SendWheel(ruler_, {300, 20}, {0, 120});
  EXPECT_DOUBLE_EQ(view_->scale_x()->scale_factor(), 1.2);
  // Well inside the scroll range, so the wheel has room to scroll either way.
  view_->hor_bar()->setValue(5000);
  SendWheel(ruler_, {300, 20}, {-120, 0});
  EXPECT_DOUBLE_EQ(view_->scale_x()->scale_factor(), 1.2);
  EXPECT_NE(view_->horizontalScrollBar()->value(), 5000);
}

TEST_F(RulerTest, PointsAreClassifiedByTheLastPaintedLoop) {
  const struct {
    QPointF point;
    int state;
    bool hover;
    Qt::CursorShape cursor;
  } cases[] = {{{192, 5}, TimeScaleWidget::kStartHandle, true, Qt::SizeHorCursor},
               {{769, 20}, TimeScaleWidget::kEndHandle, true, Qt::SizeHorCursor},
               {{400, 5}, TimeScaleWidget::kLoopRegion, true, Qt::OpenHandCursor},
               {{400, 25}, TimeScaleWidget::kSeek, false, Qt::ArrowCursor}};
  // The end handle at x 768 also takes a point 1 px beside it, and still does at y 20. At y 25 the
  // same loop is no longer hit and the point means a seek.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(ruler_->CheckDragState(c.point), c.state);
    ruler_->UpdateCursor(c.point);
    EXPECT_EQ(ruler_->hover(), c.hover);
    EXPECT_EQ(ruler_->cursor().shape(), c.cursor);
  }
  // Turns hover on first, so that the leave event has something to clear.
  ruler_->UpdateCursor({400, 5});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(ruler_, &leave);
  EXPECT_FALSE(ruler_->hover());
}

TEST_F(RulerTest, BarNumbersStartAtOneAndStopAtTheSongEnd) {
  work().set_duration(3 * 1920);
  RecordingPaintDevice device(ruler_->size());
  ruler_->render(&device);
  QStringList numbers;
  QList<QPointF> origins;
  for (const auto& text : device.texts()) {
    numbers.append(text.text);
    origins.append(text.origin);
  }
  EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
  // Each number stands 6 px right of its bar line: 0, 192 and 384. The song ends at x 576, which
  // is still within the ruler, yet no fourth number appears there.
  EXPECT_EQ(origins, QList<QPointF>({{6, 25}, {198, 25}, {390, 25}}));
  QList<double> full_height;
  for (const auto& line : device.lines()) {
    // Only bar lines span the full 35 px, which separates them from the shorter marks.
    if (line.line.y1() == 0 && line.line.y2() == 35) full_height.append(line.line.x1());
  }
  EXPECT_EQ(full_height, QList<double>({0, 192, 384}));
}

}  // namespace
}  // namespace cantiva::test
