/*
 * Tests mouse gestures on the blocks of the track view: clicking, moving, trimming, right clicking
 * and double clicking. A test builds tracks and patterns on the song, calls OpenView() so that
 * items exist for them, and sends mouse events to the viewport. It then checks the pattern's tick
 * fields, the selection and the undo stack, where a finished gesture should leave one step and a
 * refused one none. Positions are ticks at 10 per pixel. A block's real_pos and real_dur span its
 * full content, while play_pos and play_dur mark the part that is shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsSceneHoverEvent>
#include <QMenu>
#include <QTest>

#include "song_builder.h"
#include "track_fixture.h"
#include "view/canvas/control_modifier.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/track/item/base_pattern_item.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

class PatternGestureTest : public TrackViewTest {
 protected:
  // The context menu stays open after a right click returns, so one left by a test is closed
  // before the next test starts.
  ~PatternGestureTest() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // The viewport point of a scene point.
  QPoint At(const QPointF& scene_point) const { return ViewPoint(scene_point); }
  // A point on a block's row, `dx` pixels right of its left edge.
  QPointF BlockPoint(const std::shared_ptr<Pattern>& pattern, double dx) const {
    // The item is looked up in state_, so OpenView() must have run after the pattern was added.
    const BasePatternItem* item = state_->GetPatternItemByPattern(pattern);
    return item->mapToScene(QPointF(dx, item->boundingRect().height() / 2));
  }

  // Presses at one viewport point, moves in two steps to the other and releases there.
  void Drag(QPoint from, QPoint to) {
    QWidget* viewport = widget_->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }

  // Drags by a number of ticks (and rows) from a point inside the block.
  void DragBy(const std::shared_ptr<Pattern>& pattern, double dx_in_block, int ticks,
              int rows = 0) {
    const QPointF from = BlockPoint(pattern, dx_in_block);
    // A shift of 960 ticks is 96 px; rows move the pointer by whole track heights.
    const QPointF to =
        from + QPointF(state_->scale_x()->PixelsPerTick() * ticks, rows * scene().RowHeight());
    Drag(At(from), At(to));
  }

  // After trimming 960 ticks off the left of a block at 1920, real_pos is still 1920 and the
  // visible start is 2880.
  int VisibleStart(const Pattern& pattern) const { return pattern.real_pos() + pattern.play_pos(); }
};

TEST_F(PatternGestureTest, AClickSelectsTheBlockAndSeeksToTheSnappedTickWithoutAStep) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 7680);
  OpenView();
  QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier, At(RowPoint(0, 1000)));
  EXPECT_TRUE(state_->GetPatternItemByPattern(pattern)->isSelected());
  // Tick 1000 under the pointer snaps to 960. Selecting and seeking are not edits, so the undo
  // stack stays empty.
  EXPECT_EQ(control_.cur_play_tick(), 960);
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(PatternGestureTest, AHandsDragMovesTheBlockInOneStepAndLeavesThePlayheadWhereItWas) {
  // 130 px in 7 steps, as a hand drags; the same path in one step.
  for (const int steps : {7, 1}) {
    SCOPED_TRACE(steps);
    const auto track = AddSingTrack(work());
    const auto pattern = AddSingPattern(*track, 0, 7680);
    OpenView();
    // A starting position that differs from the pressed spot, so a seek caused by the press or
    // release would show.
    control_.Seek(480);
    const QPoint from = At(BlockPoint(pattern, 100));
    QWidget* viewport = widget_->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) {
      // Multiplying before dividing makes the last of seven steps land on exactly 130, after 18,
      // 37, 55, 74, 92 and 111.
      QTest::mouseMove(viewport, from + QPoint(130 * step / steps, 0));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(130, 0));
    EXPECT_GT(pattern->real_pos(), 0);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(control_.cur_play_tick(), 480);
    // The view is torn down before its state and the track, and the stack is emptied, so the
    // single step counted in the next run is its own.
    widget_.reset();
    state_.reset();
    work().RemoveTrack(track);
    stack().clear();
  }
}

TEST_F(PatternGestureTest, TheCursorOffersATrimWithinFourPixelsOfAnEdge) {
  const auto pattern = AddSingPattern(*AddSingTrack(work()), 0, 1920);
  OpenView();
  BasePatternItem* item = state_->GetPatternItemByPattern(pattern);
  const double width = pattern->play_dur() * state_->scale_x()->PixelsPerTick();
  // The block is 192 px wide and the limit is exclusive: 3.9 and 188.1 offer the trim, while
  // exactly 4 and 188 do not.
  const struct {
    double x;
    Qt::CursorShape shape;
  } cases[] = {{3.9, Qt::SizeHorCursor},
               {4, Qt::ArrowCursor},
               {width / 2, Qt::ArrowCursor},
               {width - 3.9, Qt::SizeHorCursor},
               {width - 4, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // Sent straight to the item, because viewport mouse points are whole pixels and could not tell
    // 3.9 from 4.
    QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
    hover.setPos(QPointF(c.x, 20));
    scene().sendEvent(item, &hover);
    EXPECT_EQ(item->cursor().shape(), c.shape);
  }
}

TEST_F(PatternGestureTest, ARightClickSelectsAnUnselectedBlockAloneAndKeepsASelection) {
  const auto track = AddSingTrack(work());
  const auto first = AddSingPattern(*track, 0, 3840);
  const auto second = AddSingPattern(*track, 7680, 3840);
  OpenView();
  BasePatternItem* first_item = state_->GetPatternItemByPattern(first);
  BasePatternItem* second_item = state_->GetPatternItemByPattern(second);
  first_item->setSelected(true);
  QTest::mouseClick(widget_->viewport(), Qt::RightButton, Qt::NoModifier, At(RowPoint(0, 9000)));
  EXPECT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
  EXPECT_FALSE(first_item->isSelected());
  EXPECT_TRUE(second_item->isSelected());
  // Closed so that the second right click meets the view with no menu open.
  QApplication::activePopupWidget()->close();

  // The second block is still selected from before, so now both are, and a right click on either
  // must keep the pair.
  first_item->setSelected(true);
  QTest::mouseClick(widget_->viewport(), Qt::RightButton, Qt::NoModifier, At(RowPoint(0, 1000)));
  EXPECT_TRUE(first_item->isSelected());
  EXPECT_TRUE(second_item->isSelected());
}

TEST_F(PatternGestureTest, APressOnTheEdgeTrimsAndOneFurtherInMoves) {
  const struct {
    double dx;
    int real_pos;
    // At 3 px the drag trims: real_pos stays at 1920 and play_pos becomes 960. At 4 px it moves
    // the block, so real_pos becomes 2880 and nothing is cut off.
    int play_pos;
  } cases[] = {{3, 1920, 960}, {4, 1920 + 960, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    const auto track = AddSingTrack(work());
    const auto pattern = AddSingPattern(*track, 1920, 7680);
    OpenView();
    DragBy(pattern, c.dx, 960);
    EXPECT_EQ(pattern->real_pos(), c.real_pos);
    EXPECT_EQ(pattern->play_pos(), c.play_pos);
    EXPECT_EQ(stack().count(), 1);
    widget_.reset();
    state_.reset();
    work().RemoveTrack(track);
  }
}

TEST_F(PatternGestureTest, ABlockDraggedWhereItCannotGoShowsRefusalAndGoesBack) {
  const auto plain = AddSingTrack(work());
  const auto pattern = AddSingPattern(*plain, 0, 3840);
  AddAudioTrack(work());
  AddSingTrack(work())->set_rap_track(true);
  OpenView();
  // One row down is an audio track and two rows down a rap track; plain singing may enter neither.
  for (int rows : {1, 2}) {
    SCOPED_TRACE(rows);
    BasePatternItem* item = state_->GetPatternItemByPattern(pattern);
    const QPointF from = BlockPoint(pattern, 100);
    QWidget* viewport = widget_->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, At(from));
    const QPoint to = At(from + QPointF(0, rows * scene().RowHeight()));
    QTest::mouseMove(viewport, to);
    // While the button is held the block follows the pointer as a preview that cannot be
    // committed; the release must end the preview without touching the song.
    EXPECT_TRUE(item->is_preview());
    EXPECT_FALSE(item->CanCommitPreview());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(item->is_preview());
    EXPECT_TRUE(plain->ContainPattern(pattern));
    EXPECT_EQ(item->view_track_index(), 0);
    EXPECT_EQ(stack().count(), 0);
  }
}

TEST_F(PatternGestureTest, MovesSnapTheVisibleStartAndTheSelectionTakesTheSmallestShift) {
  const auto track = AddSingTrack(work());
  const auto dragged = AddSingPattern(*track, 100, 960);
  OpenView();
  // The raw target is 100 + 1000 = 1100, which snaps to 960. The start itself lands on the grid,
  // rather than the shift being rounded.
  DragBy(dragged, 50, 1000);
  EXPECT_EQ(VisibleStart(*dragged), 960);
  Undo();

  const auto other = AddSingPattern(*AddSingTrack(work()), 480, 960);
  // Opened again so that the block just added to the song gets an item.
  OpenView();
  state_->GetPatternItemByPattern(other)->setSelected(true);
  state_->GetPatternItemByPattern(dragged)->setSelected(true);
  // A press with Control on one selected block must not drop the other from the selection.
  QTest::mousePress(widget_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    At(BlockPoint(dragged, 50)));
  ASSERT_TRUE(state_->GetPatternItemByPattern(other)->isSelected());
  QTest::mouseRelease(widget_->viewport(), Qt::LeftButton, Qt::NoModifier,
                      At(BlockPoint(dragged, 50)));
  // The click that just ended may have changed the selection, so both are selected again before
  // the drag.
  state_->GetPatternItemByPattern(other)->setSelected(true);
  state_->GetPatternItemByPattern(dragged)->setSelected(true);
  DragBy(dragged, 50, 1000);
  // Alone, the dragged block would shift by 860, from 100 to 960, and the other by 480, from 480
  // to 960. The smaller shift of 480 applies to both, giving 580 and 960, so their distance is
  // kept.
  EXPECT_EQ(VisibleStart(*dragged), 580);
  EXPECT_EQ(VisibleStart(*other), 960);
}

TEST_F(PatternGestureTest, ControlMovesByTheRawShift) {
  const auto track = AddSingTrack(work());
  const auto dragged = AddSingPattern(*track, 100, 960);
  OpenView();
  ScopedControlModifier control(true);
  // With Control held there is no snapping, so the start is simply 100 + 1000.
  DragBy(dragged, 50, 1000);
  EXPECT_EQ(VisibleStart(*dragged), 1100);
}

TEST_F(PatternGestureTest, ASelectionStopsAtTheLastTrack) {
  const auto top = AddSingTrack(work());
  AddSingTrack(work());
  const auto bottom = AddSingTrack(work());
  const auto upper = AddSingPattern(*top, 0, 1920);
  const auto lower = AddSingPattern(*bottom, 3840, 1920);
  OpenView();
  state_->GetPatternItemByPattern(upper)->setSelected(true);
  state_->GetPatternItemByPattern(lower)->setSelected(true);
  // The upper block has a free row below it, but the lower one is already on the last track. The
  // whole selection stays put, which keeps the rows between the blocks.
  DragBy(upper, 50, 0, 1);
  EXPECT_TRUE(top->ContainPattern(upper));
  EXPECT_TRUE(bottom->ContainPattern(lower));
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(PatternGestureTest, LeftTrimsKeepAQuarterNoteAndGiveEveryBlockOneOffset) {
  const auto track = AddSingTrack(work());
  const auto first = AddSingPattern(*track, 0, 3840);
  OpenView();
  // The pointer goes 1920 ticks past the block's end at 3840. The trim stops with 480 ticks left,
  // and the right end does not move, so the visible start is 3360.
  DragBy(first, 1, 3840 + 1920);
  EXPECT_EQ(first->play_dur(), 480);
  EXPECT_EQ(VisibleStart(*first) + first->play_dur(), 3840);
  Undo();

  const auto second = AddSingPattern(*AddSingTrack(work()), 960, 3840);
  OpenView();
  state_->GetPatternItemByPattern(first)->setSelected(true);
  state_->GetPatternItemByPattern(second)->setSelected(true);
  // Both blocks lose the same 1440 ticks, although their visible starts then differ, at 1440 and
  // 2400.
  DragBy(first, 1, 1440);
  EXPECT_EQ(first->play_pos(), 1440);
  EXPECT_EQ(second->play_pos(), 1440);
  // One step covers both blocks, so a single undo would restore the pair.
  EXPECT_EQ(stack().count(), 1);
}

TEST_F(PatternGestureTest, ARightTrimOfSingingPastTheSongsEndLengthensTheSong) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 1920, 1920);
  // The block ends at 3840, inside the song, and the trim takes it to 5760, beyond this length.
  work().set_duration(4800);
  OpenView();
  const BasePatternItem* item = state_->GetPatternItemByPattern(pattern);
  // One pixel inside the right edge, which is within the trim zone.
  DragBy(pattern, item->boundingRect().width() - 1, 1920);
  EXPECT_EQ(pattern->play_dur(), 1920 + 1920);
  // Singing has no recorded end to stop at, so the full length grows together with the visible
  // one.
  EXPECT_EQ(pattern->real_dur(), 1920 + 1920);
  // The new end at 5760 plus 5760 ticks of room after it, 11520 in total.
  EXPECT_EQ(work().duration(), 1920 + 1920 + 1920 + 5760);
}

TEST_F(PatternGestureTest, AnAudioRightTrimStopsAtTheFilesEnd) {
  const auto track = AddAudioTrack(work());
  // The file spans 1920 ticks, of which the first 960 are shown, so there are 960 more to uncover.
  auto clip = std::make_shared<AudioPattern>("/tmp/x.wav", "x", 0, 1920, 0, 960);
  clip->set_start_time(0);
  clip->set_dur_time(work().TickToSeconds(1920));
  clip->set_play_time(0);
  clip->set_play_dur_time(work().TickToSeconds(960));
  track->AddPattern(clip);
  OpenView();
  const BasePatternItem* item = state_->GetPatternItemByPattern(clip);
  // Asks for 4800 visible ticks, far more than the file has.
  DragBy(clip, item->boundingRect().width() - 1, 3840);
  EXPECT_EQ(clip->play_dur(), 1920);
}

TEST_F(PatternGestureTest, AnAudioBlockMovedAcrossATempoChangeKeepsItsSeconds) {
  work().AddTempo(7680, 60);
  const auto track = AddAudioTrack(work());
  auto clip = std::make_shared<AudioPattern>("/tmp/x.wav", "x", 0, 1920, 0, 1920);
  clip->set_start_time(0);
  // The clip's length is held in seconds as well as ticks: 1920 ticks at 120 BPM are two seconds,
  // and it is these that must survive the move.
  clip->set_dur_time(work().TickToSeconds(1920));
  clip->set_play_time(0);
  clip->set_play_dur_time(work().TickToSeconds(1920));
  track->AddPattern(clip);
  OpenView();
  DragBy(clip, 50, 7680);
  EXPECT_EQ(clip->real_pos(), 7680);
  // Two seconds at 60 beats per minute instead of 120.
  EXPECT_EQ(clip->play_dur(), 960);
  EXPECT_EQ(clip->real_dur(), 960);
}

TEST_F(PatternGestureTest, ADoubleClickAsksThePianoRollForTheClickedPitch) {
  const auto track = AddSingTrack(work());
  const auto noted = AddSingPattern(*track, 0, 3840, {{0, 480, 60}, {480, 480, 72}});
  const auto empty = AddSingPattern(*track, 7680, 3840);
  OpenView();
  QSignalSpy jumps(PianoModuleService::instance(), &PianoModuleService::JumpPatternViewPort);
  const struct {
    std::shared_ptr<SingPattern> pattern;
    bool top;
    double pitch;
  } cases[] = {{noted, true, 72}, {noted, false, 60}, {empty, true, 127}, {empty, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    const BasePatternItem* item = state_->GetPatternItemByPattern(c.pattern);
    const double height = item->boundingRect().height();
    const QPointF local(100, c.top ? 4 : height - 4);
    // The spy keeps collecting across cases, so it is emptied before the next gesture.
    jumps.clear();
    // What a double click sends: a click, then the double click and its release.
    const QPoint point = At(item->mapToScene(local));
    QTest::mouseClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(widget_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget_->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // One jump for the whole sequence: the click that comes before the double click must not add
    // another. Asserted, because the next line reads the first entry.
    ASSERT_EQ(jumps.count(), 1);
    // The pitch is a fraction that depends on where in the block the pointer is, so half a
    // semitone of difference is accepted.
    EXPECT_NEAR(jumps[0][1].toDouble(), c.pitch, 0.5);
  }
}

}  // namespace
}  // namespace cantiva::test
