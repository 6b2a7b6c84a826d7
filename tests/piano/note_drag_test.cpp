/*
 * Drives mouse drags and clicks on the notes of the piano roll and checks what they leave in the
 * pattern: positions, lengths, pitches, the pitch curve, history steps and the play position. A
 * test opens notes through the fixture, selects or drags them, then reads the pattern back. At()
 * takes ticks counted from the pattern start, while play ticks and change ranges count from the
 * song start, hence the added kPatternPos. The last test skips the mouse and calls NoteClipOp
 * directly, because it looks at previews rather than at committed values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "roll_edit_fixture.h"
#include "song_builder.h"
#include "view/canvas/control_modifier.h"
#include "view/edit/session/song_edits.h"
#include "view/piano/roll/note_clip_op.h"
#include "view/piano/roll/roll_units.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

class NoteDragTest : public RollEditTest {
 protected:
  // Grid cells of 120 ticks.
  NoteDragTest() { work().set_piano_cells(16); }

  // Fills the half-open range [from, to), in ticks from the pattern start. The tick at `to` keeps
  // its old value, so a curve over 60 to 180 ends at tick 179.
  void SetPitchCurve(int from, int to, float value) {
    for (int i = from; i < to; ++i) pattern_->SetCurveValue(CurveType::kPitch, i, value);
  }

  // A mouse move over a scene x, as the clip operations read it.
  static std::unique_ptr<QGraphicsSceneMouseEvent> MoveAt(double scene_x) {
    // Only the scene position is filled in, so this event suits code that reads nothing else from
    // it. The y of 0 carries no pitch.
    auto event = std::make_unique<QGraphicsSceneMouseEvent>(QEvent::GraphicsSceneMouseMove);
    event->setScenePos(QPointF(scene_x, 0));
    return event;
  }
};

TEST_F(NoteDragTest, DraggingTwoNotesIsOneStepThatCarriesThePitchCurveAndUndoes) {
  // The pointer asks for -120 ticks, but the first note has only 60 to give, so both notes move by
  // -60: 60 becomes 0 and 300 becomes 240. The curve over 60 to 179 moves along to 0 to 119.
  OpenWith({{60, 120, 60}, {300, 120, 62}});
  SetPitchCurve(60, 180, 60.5f);
  Select({0, 1});
  // The second note dragged a cell to the left: the first note can only reach the pattern
  // start, and holds the whole selection back.
  Drag(At(360, 62), At(240, 62));
  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 0);
  EXPECT_EQ(pattern_->notes().at(1)->pos(), 240);
  EXPECT_FLOAT_EQ(PitchCurve(0), 60.5f);
  EXPECT_FLOAT_EQ(PitchCurve(119), 60.5f);
  // Unset values stay unset, and the old span no longer holds the moved values.
  EXPECT_FLOAT_EQ(PitchCurve(120), -1);
  EXPECT_FLOAT_EQ(PitchCurve(179), -1);

  Undo();
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 60);
  EXPECT_EQ(pattern_->notes().at(1)->pos(), 300);
  EXPECT_FLOAT_EQ(PitchCurve(0), -1);
  EXPECT_FLOAT_EQ(PitchCurve(60), 60.5f);
  Redo();
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 0);
  EXPECT_FLOAT_EQ(PitchCurve(0), 60.5f);
}

TEST_F(NoteDragTest, DraggingFortyNotesIsOneChangeHoldingThemAllAndOneStep) {
  // Cells of 30 ticks, so that every note's start lies on the grid.
  work().set_piano_cells(64);
  QList<NoteFields> notes;
  // The notes lie end to end from 0 to 2400, and the curve below covers the same span, so the move
  // of 120 ticks has both notes and curve to report.
  for (int i = 0; i < 40; ++i) notes.append({i * 60, 60, 60});
  OpenWith(notes);
  SetPitchCurve(0, 2400, 60.5f);
  scene()->clearSelection();
  for (int i = 0; i < 40; ++i) Item(i)->setSelected(true);
  // Attached after the setup, so that only the drag itself is counted.
  QSignalSpy changed(&session_.edits(), &SongEdits::Changed);

  Drag(At(45, 60), At(165, 60));

  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  // Has to be fatal: the next line reads the first recorded signal, which does not exist when the
  // count is 0.
  ASSERT_EQ(changed.count(), 1);
  const auto change = changed.at(0).at(0).value<SongChange>();
  EXPECT_EQ(change.notes.size(), 40);
  for (const auto& note : pattern_->notes()) EXPECT_TRUE(change.notes.contains(note->id()));
  EXPECT_TRUE(change.Holds(SongChange::What::kNotes));
  EXPECT_TRUE(change.Holds(SongChange::What::kCurve));
  // From the first note's old start to the last note's new end.
  EXPECT_EQ(change.start_tick, kPatternPos);
  // The old span ends at 40 * 60 = 2400 and the move adds 120, so the range ends 2520 ticks after
  // the pattern start.
  EXPECT_EQ(change.end_tick, kPatternPos + 120 + 40 * 60);

  changed.clear();
  Undo();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 0);
}

TEST_F(NoteDragTest, AClickOnANoteSeeksToTheSnappedTickOrWithControlToTheExactOne) {
  OpenWith({{0, 480, 60}});
  // With cells of 120 ticks, a click at 130 seeks to 120.
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, At(130, 60));
  EXPECT_EQ(control_.cur_play_tick(), kPatternPos + 120);
  EXPECT_TRUE(HistoryTexts().isEmpty());
  {
    // The braces limit how long Control counts as held. Under it the tick 250 is kept, where the
    // grid would have given 240.
    ScopedControlModifier control(true);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, At(250, 60));
  }
  EXPECT_EQ(control_.cur_play_tick(), kPatternPos + 250);
}

TEST_F(NoteDragTest, TheSelectionMovesBySemitonesNoNoteCanLeave) {
  // The whole selection stops when its first note reaches pitch 0 or 127, so the interval of 60
  // between the two notes survives. A step of 10 is cut to 7 by the note at 120, giving 127 and
  // 67; a step of -70 is cut to -60 by the note at 60; a step of 3 fits as it is.
  const struct {
    int step;
    int high_after;
    int low_after;
  } cases[] = {{10, 127, 67}, {-70, 60, 0}, {3, 123, 63}};
  OpenWith({{0, 240, 120}, {480, 240, 60}});
  for (const auto& c : cases) {
    // The cases share the same two notes, so the pitches are put back before each move.
    pattern_->notes().at(0)->set_pitch(120);
    pattern_->notes().at(1)->set_pitch(60);
    Select({0, 1});
    state_->SelectNoteItemMove(0, c.step, true);
    EXPECT_EQ(pattern_->notes().at(0)->pitch(), c.high_after) << c.step;
    EXPECT_EQ(pattern_->notes().at(1)->pitch(), c.low_after) << c.step;
  }
}

TEST_F(NoteDragTest, AVerticalDragInARapPatternOfKeyPitchChangesNoPitch) {
  // The drag goes 240 ticks right and three rows up. Only the horizontal part may take effect.
  rap_pattern_->AddNote(MakeNote({0, 480, 60}));
  rap_pattern_->notes().at(0)->set_rap_pitch(60);
  OpenPattern(rap_track_, rap_pattern_);
  Drag(At(240, 60), At(480, 63));
  EXPECT_EQ(rap_pattern_->notes().at(0)->pos(), 240);
  EXPECT_EQ(rap_pattern_->notes().at(0)->pitch(), 60);
}

TEST_F(NoteDragTest, AnEdgeResizeMovesNoCurves) {
  OpenWith({{240, 480, 60}});
  SetPitchCurve(240, 720, 61.0f);
  // The press at 718 is two ticks inside the right end at 720, which grabs the edge instead of the
  // note. Pulled to 960, the length is 960 - 240 = 720.
  Drag(At(718, 60), At(960, 60));
  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 240);
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 720);
  // Now the left edge: the end stays at 960, so a start of 120 gives a length of 840. The curve
  // keeps its span of 240 to 719, unlike in a move of the whole note.
  Drag(At(241, 60), At(120, 60));
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 120);
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 840);
  EXPECT_FLOAT_EQ(PitchCurve(120), -1);
  EXPECT_FLOAT_EQ(PitchCurve(240), 61.0f);
  EXPECT_FLOAT_EQ(PitchCurve(719), 61.0f);
  EXPECT_FLOAT_EQ(PitchCurve(720), -1);
}

TEST_F(NoteDragTest, ALeftEdgeDragKeepsAtLeastFifteenTicks) {
  work().set_is_adsorb(false);
  // The end stays at 720. A start at 706 would leave 14 ticks, so the note keeps its old geometry;
  // 705 leaves exactly 15 and is accepted; 200 lengthens the note to 520.
  const struct {
    int to;
    int pos_after;
    int dur_after;
  } cases[] = {{706, 240, 480}, {705, 705, 15}, {200, 200, 520}};
  OpenWith({{240, 480, 60}});
  for (const auto& c : cases) {
    Drag(At(241, 60), At(c.to, 60));
    EXPECT_EQ(pattern_->notes().at(0)->pos(), c.pos_after) << c.to;
    EXPECT_EQ(pattern_->notes().at(0)->dur(), c.dur_after) << c.to;
    // Brings the note back to 240 and 480 for the next case. The check covers a drag that changed
    // nothing and so left no step.
    if (can_undo()) Undo();
  }
}

TEST_F(NoteDragTest, AnEdgeDragStartsOnlyAfterHalfTheDragDistanceAndThenFollowsThePointer) {
  work().set_is_adsorb(false);
  OpenWith({{240, 480, 60}});
  // Derived from the platform's drag distance, so that the test holds whatever that setting is.
  const int short_move = QApplication::startDragDistance() / 2;
  Drag(At(718, 60), At(718 + short_move, 60));
  EXPECT_TRUE(HistoryTexts().isEmpty());
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 480);

  // Far past the edge zone, the right edge still follows.
  Drag(At(718, 60), At(800, 60));
  EXPECT_EQ(pattern_->notes().at(0)->pos(), 240);
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 560);
}

TEST_F(NoteDragTest, WithPhonesShownThePressOnTheConsonantHandleDragsAtOnce) {
  work().set_is_adsorb(false);
  OpenWith({{240, 480, 60}});
  pattern_->notes().at(0)->set_user_consonant_len(60);
  state_->set_draw_phone(true);
  SingNoteItem* item = Item(0);
  // Brings the item's geometry up to date with the new consonant length and the phone display
  // before the handle's rectangle is read.
  item->SyncGeometry();
  const QPoint handle = view_->mapFromScene(item->mapToScene(item->consonant_btn_rect().center()));
  // One pixel to the left is enough here, without the threshold of an edge drag, and lengthens the
  // consonant from 60 to 61.
  Drag(handle, handle + QPoint(-1, 0));
  EXPECT_EQ(HistoryTexts(), QStringList{"修改辅音长度"});
  EXPECT_EQ(pattern_->notes().at(0)->actual_consonant_len(), 61);
}

TEST_F(NoteDragTest, ConsonantAndBreathReachFromThePointerToTheStartWithinTheirLimits) {
  // 120 BPM from the song start: one second is 960 ticks, 0.8 seconds 768.
  OpenWith({{3000, 480, 60}, {3600, 480, 62}});
  NoteClipOp clip(state_);
  const double start = (kPatternPos + 3000) * kPixelsPerTick;
  // The distance from the pointer back to the note's start becomes the length. At the start or
  // right of it the result is 1, the minimum; 100 before it gives 100 for both; 800 passes the
  // breath limit of 768 but not the consonant's 960; 2000 passes both.
  const struct {
    double pointer_x;
    int consonant;
    int breath;
  } cases[] = {{start, 1, 1},
               {start + 50, 1, 1},
               {start - 100, 100, 100},
               {start - 800, 800, 768},
               {start - 2000, 960, 768}};
  for (const auto& c : cases) {
    // Selects both notes again, because the clip of the previous case left only the dragged one
    // selected.
    Select({0, 1});
    const auto event = MoveAt(c.pointer_x);
    clip.DoConsonantClip(event.get(), Item(0));
    clip.DoSpClip(event.get(), Item(0));
    EXPECT_EQ(Item(0)->preview_consonant(), c.consonant) << c.pointer_x;
    EXPECT_EQ(Item(0)->preview_sp(), c.breath) << c.pointer_x;
    // Only the dragged note stays selected.
    EXPECT_TRUE(Item(0)->isSelected());
    EXPECT_FALSE(Item(1)->isSelected());
  }
}

}  // namespace
}  // namespace cantiva::test
