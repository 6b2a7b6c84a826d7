/*
 * Draws notes with the pen tool through real mouse events on the roll's viewport and checks the
 * notes, items, history and play position that result. Draw presses, optionally moves, and
 * releases; ticks here count from the song start, while a note's pos counts from the pattern
 * start. Several tests cover the states in which a press must not draw: pitch mode, lyric edit
 * mode, editing not allowed, a right click or a tick outside the pattern. The last test follows
 * the hovered key of the key strip.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "roll_fixture.h"
#include "view/canvas/control_modifier.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

class PenTest : public RollTest {
 protected:
  // The pen works on an open pattern, so the fixture opens one before choosing the tool.
  PenTest() {
    Open(track_, pattern_);
    UseTool(MenuEditObj::CONTROL_PEN);
  }

  // A negative to_tick means a plain click: there is no move, and the release happens where the
  // press was.
  void Draw(int tick, int pitch, int to_tick = -1) {
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, ViewPoint(tick, pitch));
    if (to_tick >= 0) QTest::mouseMove(viewport(), ViewPoint(to_tick, pitch));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier,
                        ViewPoint(to_tick >= 0 ? to_tick : tick, pitch));
  }

  // Returns null for no item as well as for several, so a test checks it for null before using it.
  SingNoteItem* OnlyItem() const {
    const auto items = state_->NoteItems();
    return items.size() == 1 ? items.front() : nullptr;
  }
};

TEST_F(PenTest, AClickDrawsOneCellAtTheCellStartAsOneUndoableStep) {
  Draw(2100, 64);

  ASSERT_EQ(pattern_->notes().size(), 1);
  const auto note = pattern_->notes().front();
  // Tick 2100 is 180 ticks into the pattern, inside its first cell, so the note starts at 0.
  EXPECT_EQ(note->pos(), 0);
  EXPECT_EQ(note->dur(), kCell);
  EXPECT_EQ(note->pitch(), 64);
  EXPECT_EQ(note->lyric(), "啦");
  EXPECT_EQ(note->pronouncing(), "la");
  EXPECT_EQ(HistoryTexts(), QStringList{"添加音符"});
  // Drawing also seeks, and to the start of the cell rather than to the pointer.
  EXPECT_EQ(control_.cur_play_tick(), kPatternPos);
  EXPECT_EQ(sensor_.draw_notes, 1);
  ASSERT_NE(OnlyItem(), nullptr);
  EXPECT_EQ(OnlyItem()->note(), note);
  // The temporary item of the drawing is gone: the scene holds the note's item only.
  int note_items_in_scene = 0;
  for (QGraphicsItem* item : scene()->items()) {
    if (dynamic_cast<SingNoteItem*>(item)) ++note_items_in_scene;
  }
  EXPECT_EQ(note_items_in_scene, 1);

  Undo();
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_TRUE(state_->NoteItems().isEmpty());

  Redo();
  ASSERT_EQ(pattern_->notes().size(), 1);
  // Compares the pointers: redo puts the same Note object back, so references held elsewhere stay
  // good.
  EXPECT_EQ(pattern_->notes().front(), note);
  ASSERT_NE(OnlyItem(), nullptr);
  EXPECT_TRUE(OnlyItem()->isSelected());
  EXPECT_TRUE(note->is_selected());
}

TEST_F(PenTest, ControlStartsTheNoteAtTheExactTick) {
  ScopedControlModifier control(true);
  Draw(2100, 64);
  ASSERT_EQ(pattern_->notes().size(), 1);
  // The same press as in the click test, but not pulled back to the cell start: the note keeps its
  // 180.
  EXPECT_EQ(pattern_->notes().front()->pos(), 180);
}

TEST_F(PenTest, ADragStretchesTheNoteInWholeCellsButNeverBelowOne) {
  // Counted from the pattern start, 2700 is 780, which is cut down to the 720 of whole cells. 2000
  // is only 80, and 1000 lies left of the note, so both fall back to one cell.
  const struct {
    int to_tick;
    int dur;
  } cases[] = {{2700, 720}, {2000, kCell}, {1000, kCell}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to_tick);
    const int before = static_cast<int>(pattern_->notes().size());
    // The notes of all the cases stay in the pattern and start at the same tick, so each is drawn
    // two rows lower: 64, 62, 60.
    Draw(2100, 64 - before * 2, c.to_tick);
    ASSERT_EQ(pattern_->notes().size(), before + 1);
    const auto& notes = pattern_->notes();
    // Looked up by pitch, the one value that tells the drawn notes apart, so that their order in
    // the pattern does not matter.
    const auto drawn = std::find_if(notes.begin(), notes.end(), [&](const auto& note) {
      return note->pitch() == 64 - before * 2;
    });
    ASSERT_NE(drawn, notes.end());
    EXPECT_EQ((*drawn)->pos(), 0);
    EXPECT_EQ((*drawn)->dur(), c.dur);
  }
}

TEST_F(PenTest, OnlyTicksInsideThePatternDrawBothEndsIncluded) {
  Draw(kPatternPos - 10, 64);
  Draw(kPatternPos + kPatternDur + 200, 64);
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_TRUE(HistoryTexts().isEmpty());

  // The end tick itself still counts as inside, so the note starts exactly at the pattern's end
  // and lies wholly beyond it.
  Draw(kPatternPos + kPatternDur, 64);
  ASSERT_EQ(pattern_->notes().size(), 1);
  EXPECT_EQ(pattern_->notes().front()->pos(), kPatternDur);
}

TEST_F(PenTest, TheTopEdgeOfTheSceneDrawsPitch127) {
  // Scrolled to the very top, so that scene y 0 is also viewport y 0; the check two lines below
  // makes sure of it.
  view_->verticalScrollBar()->setValue(0);
  const QPoint edge = view_->mapFromScene(QPointF(2100 * 0.1, 0));
  ASSERT_EQ(edge.y(), 0);
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, edge);
  ASSERT_EQ(pattern_->notes().size(), 1);
  EXPECT_EQ(pattern_->notes().front()->pitch(), 127);
}

TEST_F(PenTest, ARapPatternTakesTheKeysRapPitchAndScrollsItIntoView) {
  Open(rap_track_, rap_pattern_);
  view_->verticalScrollBar()->setValue(0);
  // The press is on the row of pitch 120, but the note takes 60 for both pitches. Its row is far
  // below the one pressed, so the view has to scroll to show it.
  Draw(300, 120);
  ASSERT_EQ(rap_pattern_->notes().size(), 1);
  EXPECT_EQ(rap_pattern_->notes().front()->pitch(), 60);
  EXPECT_EQ(rap_pattern_->notes().front()->rap_pitch(), 60);
  const QRect shown = view_->mapToScene(viewport()->rect()).boundingRect().toRect();
  const double h = 19 * state_->scale_y()->scale_factor();
  // Tests the middle of row 67, the row of pitch 60. The x is the centre of the visible area, so
  // only the vertical position decides.
  EXPECT_TRUE(shown.contains(shown.center().x(), static_cast<int>((127 - 60 + 0.5) * h)));
}

TEST_F(PenTest, InPitchModeAPressInsideThePatternDrawsNothingAndDoesNotSeek) {
  // Play starts from 0, outside the tick pressed, so that an unwanted seek would be noticed.
  control_.Seek(0);
  state_->set_draw_pitch(true);
  Draw(2100, 64);
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_EQ(control_.cur_play_tick(), 0);
}

TEST_F(PenTest, InLyricEditModeAClickOnEmptyCanvasOnlyLeavesEditMode) {
  editor_.setIsEditMode(true);
  // The click is used up by leaving edit mode; it does not also draw a note.
  Draw(2100, 64);
  EXPECT_FALSE(editor_.isEditMode());
  EXPECT_TRUE(pattern_->notes().isEmpty());
}

TEST_F(PenTest, NothingHappensWhileEditingIsNotAllowed) {
  control_.set_can_operate(false);
  Draw(2100, 64);
  EXPECT_TRUE(pattern_->notes().isEmpty());
}

TEST_F(PenTest, OnlyTheSelectToolHasARubberBand) {
  EXPECT_EQ(view_->dragMode(), QGraphicsView::NoDrag);
  UseTool(MenuEditObj::CONTROL_SELECT);
  EXPECT_EQ(view_->dragMode(), QGraphicsView::RubberBandDrag);
}

TEST_F(PenTest, ARightClickOnEmptyCanvasOpensTheToolStrip) {
  // The strip is open only while the right button is down, so it is checked between press and
  // release.
  QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, ViewPoint(2100, 64));
  EXPECT_TRUE(tools_.isVisible());
  QTest::mouseRelease(viewport(), Qt::RightButton, Qt::NoModifier, ViewPoint(2100, 64));
  EXPECT_FALSE(tools_.isVisible());
  EXPECT_TRUE(pattern_->notes().isEmpty());
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

using KeyStripTest = RollTest;

TEST_F(KeyStripTest, TheHoveredKeyFollowsThePointerAndGoesWhenItLeaves) {
  Open(track_, pattern_);
  QTest::mouseMove(viewport(), ViewPoint(2100, 66));
  EXPECT_EQ(view_->piano_roll()->hover_pitch(), 66);
  QEvent leave(QEvent::Leave);
  // The leave goes to the view itself, while the move above went to its viewport. Afterwards the
  // strip reports kNoHover instead of the last key.
  QApplication::sendEvent(view_, &leave);
  EXPECT_EQ(view_->piano_roll()->hover_pitch(), PianoRollWidget::kNoHover);
}

}  // namespace
}  // namespace cantiva::test
