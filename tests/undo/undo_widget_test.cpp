/*
 * Shows the undo dock for the session's stack and checks that clicks on its rows move the history
 * as undo and redo do. The fixture leaves three commands applied: the tempo from 120 to 60, then
 * the piano cells from 8 to 16 and from 16 to 32. A click can pass several commands at once, and
 * the reactions depend on all those passed.
 */
#include "view/undo/undo_widget.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QUndoView>

#include "undo_test.h"
#include "view/undo/command/piano_cell_command.h"
#include "view/undo/command/song_tempo_edit_command.h"

namespace cantiva::test {
namespace {

class UndoWidgetTest : public UndoTest {
 protected:
  UndoWidgetTest() {
    OpenCurrentWork();
    widget_ = std::make_unique<UndoWidget>();
    widget_->InitView();
    widget_->InitData();
    // The view needs its layout before ClickRow can find where a row lies.
    widget_->show();
    auto* tempo = new SongTempoEditCommand;
    tempo->RecordData(true);
    work().ModifyTempo(0, 60.0f);
    tempo->RecordData(false);
    Push(tempo);
    Push(new PianoCellCommand(8, 16));
    Push(new PianoCellCommand(16, 32));
  }

  // Clicks the history row that stands for `index` (row 0 is the state before any command).
  void ClickRow(int index) {
    QUndoView* view = widget_->undo_view();
    const QRect row = view->visualRect(view->model()->index(index, 0));
    // Row rectangles are in viewport coordinates, and the viewport is what receives the mouse
    // events.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
  }

  std::unique_ptr<UndoWidget> widget_;
};

TEST_F(UndoWidgetTest, TheDockHoldsTheHistoryViewOfTheSongsStack) {
  EXPECT_EQ(widget_->objectName(), "cantiva__UndoWidget");
  EXPECT_EQ(widget_->windowTitle(), "UndoWidget");
  EXPECT_NE(widget_->findChild<QWidget*>("widget"), nullptr);
  ASSERT_EQ(widget_->findChild<QUndoView*>("undo_view"), widget_->undo_view());
  EXPECT_EQ(widget_->undo_view()->stack(), session_.stack());
  EXPECT_FALSE(widget_->styleSheet().isEmpty());
}

TEST_F(UndoWidgetTest, AClickMovesTheIndexAndReactsToEveryCommandPassed) {
  ASSERT_EQ(index(), 3);
  const int pauses_before = pauses();
  const int interrupts_before = interrupts();

  // Passes both cell commands and the tempo edit. Only the tempo edit asks for a pause, so exactly
  // one is counted.
  ClickRow(0);

  EXPECT_EQ(index(), 0);
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_EQ(work().piano_cells(), 8);
  EXPECT_EQ(pauses(), pauses_before + 1);
  EXPECT_EQ(interrupts(), interrupts_before + 1);
}

TEST_F(UndoWidgetTest, AClickIsIgnoredWhileEditingIsLocked) {
  control_.set_prepare_midi_input(true);
  ClickRow(1);
  EXPECT_EQ(index(), 3);
  EXPECT_EQ(work().piano_cells(), 32);
  control_.set_prepare_midi_input(false);
  // The same kind of click works once the lock is gone: index 2 keeps the first cell command, so
  // the cells are 16.
  ClickRow(2);
  EXPECT_EQ(index(), 2);
  EXPECT_EQ(work().piano_cells(), 16);
}

TEST_F(UndoWidgetTest, ADockMadeAgainListsThePushOnceAndReactsOnce) {
  // The new dock is built before the assignment destroys the old one, so both exist for a moment.
  // A reaction left over from the first would count the pause twice.
  widget_ = std::make_unique<UndoWidget>();
  widget_->InitView();
  widget_->InitData();
  const int pauses_before = pauses();
  auto* tempo = new SongTempoEditCommand;
  tempo->RecordData(true);
  work().ModifyTempo(0, 90.0f);
  tempo->RecordData(false);

  Push(tempo);

  EXPECT_EQ(stack().count(), 4);
  // Four commands plus the row for the state before any command.
  EXPECT_EQ(widget_->undo_view()->model()->rowCount(), 5);
  EXPECT_EQ(pauses(), pauses_before + 1);
}

}  // namespace
}  // namespace cantiva::test
