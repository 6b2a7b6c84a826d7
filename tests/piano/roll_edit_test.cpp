/*
 * Performs the roll's editing operations the way a user does, by keys, mouse, context menu, lyric
 * dialog and clipboard, and checks the result in the song data. The usual path is to open notes
 * with OpenWith or Reopen, select some, trigger one operation, and compare notes and curves, the
 * history texts and the toast. The history matters as much as the notes: an operation on many
 * notes has to be one step, and a refused one has to leave none. Note positions in the tables
 * count from the pattern's start, while the playhead and the items' x use song ticks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "modal_answerer.h"
#include "roll_edit_fixture.h"
#include "song_builder.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

using RollEditOperationsTest = RollEditTest;

// Keeps the order of the given list, so a list held from before an edit can be compared with the
// pattern's present one.
QList<int> PositionsOf(const QList<std::shared_ptr<Note>>& notes) {
  QList<int> positions;
  for (const auto& note : notes) positions.append(note->pos());
  return positions;
}

// Quantize on a grid of 240 ticks in a pattern that starts on a bar line.
TEST_F(RollEditOperationsTest, QuantizeMovesSelectedStartsToTheNearestLineAndTidiesThePattern) {
  // An empty history means that no step is expected. Worked positions: 120 is as far from 0 as
  // from 240 and goes to 0; 130 is 110 away from 240 and goes there; 490 goes to 480, so the note
  // 0..600 before it shrinks to 480. In the last case the 50-tick note is dropped although it is
  // not selected.
  const struct {
    const char* name;
    QList<NoteFields> notes;
    QList<int> selected;
    QList<int> positions_after;
    QList<int> lengths_after;
    QStringList history;
    const char* toast;
  } cases[] = {
      {"on the grid",
       {{0, 240, 60}, {480, 240, 60}},
       {0, 1},
       {0, 480},
       {240, 240},
       {},
       "音符起始位置全部位于节拍线"},
      {"halfway goes to the earlier line",
       {{120, 240, 60}},
       {0},
       {0},
       {240},
       {"量化音符"},
       "已对齐选中音符到节拍线"},
      {"nearer to the later line",
       {{130, 240, 60}},
       {0},
       {240},
       {240},
       {"量化音符"},
       "已对齐选中音符到节拍线"},
      {"a note running into the next is cut",
       {{0, 600, 60}, {490, 240, 62}},
       {1},
       {0, 480},
       {480, 240},
       {"量化音符"},
       "已对齐选中音符到节拍线"},
      // 0.06 s at 120 BPM is 57.6 ticks.
      {"a short note anywhere goes",
       {{0, 240, 60}, {960, 50, 62}},
       {0},
       {0},
       {240},
       {"量化音符"},
       "已对齐选中音符到节拍线"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read ahead of Reopen, so the count below also holds Reopen to adding no history step of its
    // own.
    const int before = index();
    Reopen(c.notes);
    scene()->clearSelection();
    for (int i : c.selected) Item(i)->setSelected(true);
    // A toast for this case alone, so a text left by the case before cannot pass the check. It is
    // declared before its override and therefore outlives it.
    CvToast fresh;
    ScopedInstanceOverride<CvToast> scoped{&fresh};
    state_->QuanTizeSelectedNotes();
    QList<int> positions, lengths;
    for (const auto& note : pattern_->notes()) {
      positions.append(note->pos());
      lengths.append(note->dur());
    }
    // Comparing whole lists also checks the number of notes: a dropped note makes both lists
    // shorter.
    EXPECT_EQ(positions, c.positions_after);
    EXPECT_EQ(lengths, c.lengths_after);
    EXPECT_EQ(index() - before, c.history.size());
    if (!c.history.isEmpty()) {
      EXPECT_EQ(HistoryTexts().last(), c.history.front());
    }
    EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("content_text"))->text(),
              QString::fromUtf8(c.toast));
  }
}

// Every other note starts a cell's eighth off the grid and carries its own pitch mark: the
// quantised notes take their marks along, and the undo gives back every note and curve value.
TEST_F(RollEditOperationsTest, QuantizingManyNotesIsOneChangeAndItsUndoRestoresNotesAndCurves) {
  constexpr int kNotes = 40;
  constexpr int kOff = 30;
  QList<NoteFields> fields;
  // Note 1 runs from 510 to 750 and note 2 starts at 960, so the shifts never make notes overlap
  // and no note should be cut.
  for (int i = 0; i < kNotes; ++i) fields.append({i * 480 + (i % 2) * kOff, 240, 60});
  OpenWith(fields);
  // The last note ends at 39 * 480 + 30 + 240 = 18990, far beyond the fixture's 3840 ticks; 40 *
  // 480 = 19200 holds them all.
  pattern_->set_real_dur(kNotes * 480);
  for (int i = 0; i < kNotes; ++i) {
    // The value 50 + i identifies the note it belongs to, so a mark carried along with the wrong
    // note is noticed.
    pattern_->SetCurveValue(CurveType::kPitch, fields[i].pos + 10, 50.0f + i);
    pattern_->SetCurveValue(CurveType::kVolume, fields[i].pos + 10, 0.5f);
  }
  // A copy of the list that shares the note objects: the positions read through it later are the
  // live ones, before and after the undo.
  const auto notes = pattern_->notes();
  const QList<float> pitch_before = pattern_->GetCurve(CurveType::kPitch);
  const QList<float> volume_before = pattern_->GetCurve(CurveType::kVolume);
  state_->SelectAllNoteItems();
  QSignalSpy changed(&session_.edits(), &SongEdits::Changed);

  Key(Qt::Key_K);

  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"量化音符"});
  for (int i = 0; i < kNotes; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes.at(i)->pos(), i * 480);
    // Note 1 moves from 510 to 480, and its mark from 520 to 490 with it. The check after the loop
    // finds the old tick 520 empty, so the mark was moved and not copied.
    EXPECT_FLOAT_EQ(PitchCurve(i * 480 + 10), 50.0f + i);
  }
  EXPECT_FLOAT_EQ(PitchCurve(480 + kOff + 10), -1);

  Undo();
  EXPECT_EQ(PositionsOf(notes), PositionsOf(pattern_->notes()));
  for (int i = 0; i < kNotes; ++i) EXPECT_EQ(notes.at(i)->pos(), fields[i].pos);
  EXPECT_EQ(pattern_->GetCurve(CurveType::kPitch), pitch_before);
  EXPECT_EQ(pattern_->GetCurve(CurveType::kVolume), volume_before);
}

TEST_F(RollEditOperationsTest, QuantizeWithNothingSelectedOnlySaysSo) {
  OpenWith({{120, 240, 60}});
  Key(Qt::Key_K);
  EXPECT_EQ(Toast(), "不存在选中音符");
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

// Breaths at 120 BPM (960 ticks a second); the pattern starts at one second.
TEST_F(RollEditOperationsTest, BreathTakesWhatFitsAfterThePreviousStartOrIsRefused) {
  // Room is measured from the previous note's start, not its end: a start at 384 gets 240 ticks
  // (0.25 s), which begin at 144, inside the note 0..240. A start at 278 or, for a first note, at
  // 96 leaves too little. With plenty of room the breath is 288 ticks, 0.3 s.
  const struct {
    const char* name;
    QList<NoteFields> notes;
    int breathing;
    int breath_after;
    const char* toast;
  } cases[] = {
      {"0.40 s after the previous start", {{0, 240, 60}, {384, 240, 60}}, 1, 240, ""},
      {"0.29 s after the previous start",
       {{0, 240, 60}, {278, 240, 60}},
       1,
       -1,
       "无法在此处插入呼吸"},
      {"a first note 0.1 s into the pattern", {{96, 240, 60}}, 0, -1, "无法在此处插入呼吸"},
      {"a first note a second into the pattern", {{960, 240, 60}}, 0, 288, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen(c.notes);
    Select({c.breathing});
    CvToast fresh;
    ScopedInstanceOverride<CvToast> scoped{&fresh};
    Key(Qt::Key_V);
    const auto& note = pattern_->notes().at(c.breathing);
    // Turns any length that is not positive into -1, so the table does not depend on how a missing
    // breath is stored.
    EXPECT_EQ(note->actual_sp_len() > 0 ? note->actual_sp_len() : -1, c.breath_after);
    EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("content_text"))->text(),
              QString::fromUtf8(c.toast));
  }
  // A second V takes the breath away again, as its own step.
  Key(Qt::Key_V);
  // The note is still selected from the last case, so the key acts on its 288-tick breath; 0 and
  // negative lengths both count as none.
  EXPECT_LT(pattern_->notes().at(0)->actual_sp_len(), 1);
  EXPECT_EQ(HistoryTexts().last(), "修改呼吸");
}

TEST_F(RollEditOperationsTest, ShiftUpRaisesTheSelectionAndItsPitchCurveAnOctaveInOneStep) {
  OpenWith({{0, 240, 60}, {240, 240, 62}});
  // Fills the even ticks alone. The odd ones stay at -1, the mark for no value, and must come
  // through the octave shift as -1 and not as 11.
  for (int i = 0; i < 480; i += 2) pattern_->SetCurveValue(CurveType::kPitch, i, 61.0f);
  Select({0, 1});
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  EXPECT_EQ(pattern_->notes().at(0)->pitch(), 72);
  EXPECT_EQ(pattern_->notes().at(1)->pitch(), 74);
  EXPECT_FLOAT_EQ(PitchCurve(0), 73.0f);
  EXPECT_FLOAT_EQ(PitchCurve(1), -1);
  // Without Shift the key moves by one semitone, 72 to 71, and adds a second step, hence the two
  // undos below.
  Key(Qt::Key_Down);
  EXPECT_EQ(pattern_->notes().at(0)->pitch(), 71);
  Undo();
  Undo();
  EXPECT_EQ(pattern_->notes().at(0)->pitch(), 60);
  EXPECT_FLOAT_EQ(PitchCurve(0), 61.0f);
}

// The selected notes of a step move, go and come back together: one change names them all,
// and an undo gives back every note, its item and the selection the keys act on.
TEST_F(RollEditOperationsTest, AStepOfManyNotesAndItsUndoRestoreEveryNoteAndTheSelection) {
  // The first three notes lie end to end, so a step to the right puts each on its neighbour's old
  // place; the fourth is not selected and shows that the rest stays put.
  OpenWith({{0, 240, 60}, {240, 240, 62}, {480, 240, 64}, {1440, 240, 65}});
  const auto notes = pattern_->notes();
  Select({0, 1, 2});
  QSignalSpy changed(&session_.edits(), &SongEdits::Changed);
  Key(Qt::Key_Right);
  ASSERT_EQ(changed.count(), 1);
  // Takes the first argument of the first signal; the change lists notes by id, not by pointer.
  const SongChange change = changed.at(0).at(0).value<SongChange>();
  for (int index : {0, 1, 2}) EXPECT_TRUE(change.notes.contains(notes.at(index)->id()));
  EXPECT_FALSE(change.notes.contains(notes.at(3)->id()));
  EXPECT_EQ(PositionsOf(notes), (QList<int>{kCell, 2 * kCell, 3 * kCell, 1440}));
  for (const auto& note : notes) {
    // An item's x is in song ticks at one pixel per tick: the first note, now at 240, sits at 1920
    // + 240 = 2160.
    EXPECT_EQ(state_->NoteItemOf(note)->x(), (kPatternPos + note->pos()) * kPixelsPerTick);
  }

  Undo();
  EXPECT_EQ(PositionsOf(notes), (QList<int>{0, 240, 480, 1440}));
  for (int index : {0, 1, 2}) EXPECT_TRUE(state_->NoteItemOf(notes.at(index))->isSelected());
  EXPECT_EQ(state_->NoteItemOf(notes.at(0))->x(), kPatternPos * kPixelsPerTick);

  clipboard_.Delete();
  EXPECT_EQ(pattern_->notes().size(), 1);
  EXPECT_TRUE(scene()->selectedItems().isEmpty());
  Undo();
  // The lists hold shared pointers, so equality means that the undo brought back the very same
  // note objects in the same order.
  ASSERT_EQ(pattern_->notes(), notes);
  for (int index : {0, 1, 2}) EXPECT_TRUE(state_->NoteItemOf(notes.at(index))->isSelected());
  EXPECT_FALSE(state_->NoteItemOf(notes.at(3))->isSelected());
  // The keys heard of the selection that came back.
  Key(Qt::Key_Up);
  EXPECT_EQ(notes.at(0)->pitch(), 61);
  // 64 rises to 65, while the fourth note was at 65 all along and has not moved.
  EXPECT_EQ(notes.at(2)->pitch(), 65);
  EXPECT_EQ(notes.at(3)->pitch(), 65);
}

TEST_F(RollEditOperationsTest, LeftAndRightStepALoneSelectionAlongThePatternButNotPastItsEnds) {
  OpenWith({{0, 240, 60}, {240, 240, 62}, {480, 240, 64}});
  Select({0});
  // There is no note before the first, so the selection stays where it is instead of being lost or
  // wrapping round.
  Key(Qt::Key_Left);
  EXPECT_TRUE(Item(0)->isSelected());
  Key(Qt::Key_Right);
  EXPECT_FALSE(Item(0)->isSelected());
  EXPECT_TRUE(Item(1)->isSelected());
  Select({2});
  Key(Qt::Key_Right);
  EXPECT_TRUE(Item(2)->isSelected());
  EXPECT_EQ(scene()->selectedItems().size(), 1);
  // Moving the selection from note to note edits nothing and must not fill the history.
  EXPECT_TRUE(HistoryTexts().isEmpty());

  // Several selected notes move by a grid cell.
  Select({1, 2});
  Key(Qt::Key_Right);
  EXPECT_EQ(pattern_->notes().at(1)->pos(), 480);
  EXPECT_EQ(pattern_->notes().at(2)->pos(), 720);
}

// The entries of the popup menu that is open, separators left out.
QStringList OpenMenuEntries(QList<bool>* enabled = nullptr) {
  QStringList texts;
  // With no popup open the cast gives null and the result is an empty list, not a failure.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return texts;
  for (QAction* action : menu->actions()) {
    // Skipped for both lists, so an index means the same entry in the texts and in enabled: index
    // 2 is the paste entry.
    if (action->isSeparator()) continue;
    texts.append(action->text());
    if (enabled) enabled->append(action->isEnabled());
  }
  return texts;
}

void CloseMenu() {
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

TEST_F(RollEditOperationsTest, TheNoteMenuOffersPasteOnlyWhileTheClipboardHoldsNotes) {
  OpenWith({{0, 240, 60}, {240, 240, 62}});
  const auto right_click = [&] {
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, At(120, 60));
    // Waits for the popup to appear and answers false on a timeout, which the ASSERT around each
    // call turns into a failure.
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
  };
  ASSERT_TRUE(right_click());
  QList<bool> enabled;
  EXPECT_EQ(OpenMenuEntries(&enabled),
            (QStringList{"剪切", "复制", "粘贴", "克隆", "删除", "分割", "量化", "添加呼吸",
                         "编辑全部歌词", "由此编辑歌词", "升八度", "降八度"}));
  EXPECT_FALSE(enabled.at(2));
  // Nothing was selected before: the right click itself selects the note under the pointer, the
  // one the menu's entries then act on.
  EXPECT_TRUE(Item(0)->isSelected());
  CloseMenu();

  clipboard_.set_focus_type(CvClipBoard::kFocusPiano);
  clipboard_.Copy();
  ASSERT_EQ(clipboard_.clip_type(), CvClipBoard::kClipNotes);
  ASSERT_TRUE(right_click());
  // OpenMenuEntries appends, so without this index 2 would still be the answer from the first
  // menu.
  enabled.clear();
  OpenMenuEntries(&enabled);
  EXPECT_TRUE(enabled.at(2));

  // Choosing an entry closes the menu and acts on the selection.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    // Highlights the entry without triggering it; the Return key sent below does that, as for a
    // user working by keyboard.
    if (action->text() == "升八度") menu->setActiveAction(action);
  }
  QTest::keyClick(menu, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !HistoryTexts().isEmpty(); }));
  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  EXPECT_EQ(pattern_->notes().at(0)->pitch(), 72);
  // The octave reaches the clicked note, 60 to 72, and leaves the unselected one at 62.
  EXPECT_EQ(pattern_->notes().at(1)->pitch(), 62);
}

TEST_F(RollEditOperationsTest, TheLyricDialogHintsAtHeldNotesAndRefusesAnEmptyText) {
  OpenWith({{0, 240, 60}, {240, 240, 62}});
  QString hint;
  // Has to be in place before the dialog is opened, since it answers the modal from outside. The
  // callback reads the hint and empties the text for the confirm button to submit.
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("confirm_bt"), [&](QWidget* modal) {
    hint = modal->findChild<QLabel*>(QStringLiteral("hint_label"))->text();
    modal->findChild<QPlainTextEdit*>()->setPlainText(QString());
  })});
  state_->ShowEditLyricDialog(QStringLiteral("编辑全部歌词"), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.pending() == 0; }));
  // Keeps the event loop running a little longer, so that a step added late would still be caught
  // by the check for an empty history.
  QTest::qWait(50);
  EXPECT_EQ(hint, "注：“-”表示延音");
  EXPECT_EQ(Toast(), "输入为空");
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

TEST_F(RollEditOperationsTest, TheLyricDialogSpreadsItsTextFromTheChosenNote) {
  OpenWith({{0, 240, 60}, {240, 240, 62}, {480, 240, 64}});
  ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("confirm_bt"), [](QWidget* modal) {
    modal->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("ab cd"));
  })});
  // Starts at note index 1: the text splits at the space, "ab" goes to note 1 and "cd" to note 2,
  // while note 0 keeps its old lyric.
  state_->ShowEditLyricDialog(QStringLiteral("由此编辑歌词"), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.pending() == 0; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !HistoryTexts().isEmpty(); }));
  EXPECT_EQ(HistoryTexts(), QStringList{"音符歌词修改"});
  EXPECT_EQ(pattern_->notes().at(0)->lyric(), "啦");
  EXPECT_EQ(pattern_->notes().at(1)->lyric(), "ab");
  EXPECT_EQ(pattern_->notes().at(2)->lyric(), "cd");
}

TEST_F(RollEditOperationsTest, DeleteIsOneStepAndFailedPastesAndSplitsSaySo) {
  OpenWith({{0, 240, 60}, {240, 240, 62}, {960, 240, 64}});
  Select({0, 1});
  clipboard_.Delete();
  EXPECT_EQ(HistoryTexts(), QStringList{"删除音符"});
  EXPECT_EQ(pattern_->notes().size(), 1);

  // Nothing under the playhead to split.
  Select({0});
  // Places the playhead at the pattern's start. The remaining note begins 960 ticks later, so the
  // playhead does not cross it although it is selected.
  control_.Seek(kPatternPos);
  clipboard_.Split();
  EXPECT_EQ(Toast(), "操作失败，无经过时间轴音符");
}

TEST_F(RollEditOperationsTest, APasteOutsideTheOpenPatternFails) {
  OpenWith({{0, 240, 60}});
  Select({0});
  clipboard_.Copy();
  // Song tick 1920 + 3840 + 480 = 6240 is past the open pattern's end at 5760 and before the
  // second pattern at 7680.
  control_.Seek(kPatternPos + kPatternDur + 480);
  clipboard_.Paste();
  EXPECT_EQ(Toast(), "粘贴失败，不能在此处进行操作");
  EXPECT_EQ(pattern_->notes().size(), 1);
}

TEST_F(RollEditOperationsTest, TheEraserDeletesThePressedNoteAndTheKnifeSplitsItAtThePress) {
  OpenWith({{0, 480, 60}, {960, 480, 62}});
  UseTool(MenuEditObj::CONTROL_ERASER);
  // Tick 1200 is the middle of the second note, 960..1440; the first one has to survive, as the
  // knife needs it next.
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, At(1200, 62));
  ASSERT_EQ(pattern_->notes().size(), 1);
  EXPECT_EQ(HistoryTexts(), QStringList{"删除音符"});

  UseTool(MenuEditObj::CONTROL_CUT);
  // The press at 240 halves the note 0..480, leaving 0..240 and a new note that starts at 240.
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, At(240, 60));
  ASSERT_EQ(pattern_->notes().size(), 2);
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 240);
  EXPECT_EQ(pattern_->notes().at(1)->pos(), 240);
}

TEST_F(RollEditOperationsTest, ARightEdgeDragKeepsAtLeastFifteenTicks) {
  // Without snapping the length follows the pointer by the tick, and the limit can be tested on
  // both sides. The new length is the pointer minus the start at 240: 255 gives 15, and 900 gives
  // 660. At 254 it would be 14, so the note keeps its 480 and is not set to 15.
  work().set_is_adsorb(false);
  // The note ends at 720: pointers from its right edge leave it these lengths.
  const struct {
    int to;
    int dur_after;
  } cases[] = {{254, 480}, {255, 15}, {900, 660}};
  for (const auto& c : cases) {
    // Restores the full 480 ticks, since a length left by one case would move the edge that the
    // next drag has to grab at 718.
    Reopen({{240, 480, 60}});
    Drag(At(718, 60), At(c.to, 60));
    EXPECT_EQ(pattern_->notes().at(0)->pos(), 240) << c.to;
    EXPECT_EQ(pattern_->notes().at(0)->dur(), c.dur_after) << c.to;
  }
}

}  // namespace
}  // namespace cantiva::test
