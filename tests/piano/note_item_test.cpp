/*
 * Tests single note items and the tone editor inside them: when texts and hints show, how items
 * stack, and how previews become undo commands. An edit is first held as a preview on the item,
 * started by BeginPreview and altered by the setters; CommitPreview then turns the differences
 * from the note into child commands of a given parent. Most tests open a pattern with one or two
 * notes and address the item directly, without the mouse. The last test goes through the roll
 * state, which commits the previews of several items as one history step.
 */
#include <gtest/gtest.h>

#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QUndoCommand>

#include "recording_paint_device.h"
#include "roll_fixture.h"
#include "song_builder.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/canvas/time_scale_widget.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"
#include "view/piano/roll/tone_edit_item.h"
#include "view/undo/command/note_geometry_cmd.h"
#include "view/undo/command/note_lyric_cmd.h"
#include "view/undo/command/note_value_cmds.h"

namespace cantiva::test {
namespace {

class NoteItemTest : public RollTest {
 protected:
  // Looks the item up through the note, so the index is that of the pattern's note list and not of
  // the item list. The pattern has to be open in the roll.
  SingNoteItem* ItemOf(const std::shared_ptr<SingPattern>& pattern, int index) const {
    return state_->NoteItemOf(pattern->notes().at(index));
  }

  // Sends a hover enter or leave to the item through the scene's event path.
  void Hover(SingNoteItem* item, QEvent::Type type) {
    // QEvent::Enter becomes a hover enter; any other type becomes a leave.
    QGraphicsSceneHoverEvent event(type == QEvent::Enter ? QEvent::GraphicsSceneHoverEnter
                                                         : QEvent::GraphicsSceneHoverLeave);
    scene()->sendEvent(item, &event);
  }
};

TEST_F(NoteItemTest, ALyricShowsOnlyOnANoteOfAtLeast18PixelsOutsideEditMode) {
  // At a scale factor of 1 a tick is 0.1 pixels wide: 170 ticks make 17 pixels, just too narrow
  // for the lyric, and 180 make 18, just enough.
  pattern_->AddNote(MakeNote({0, 170, 60}));
  pattern_->AddNote(MakeNote({480, 180, 62}));
  Open(track_, pattern_);
  state_->scale_x()->set_scale_factor(1);
  EXPECT_FALSE(ItemOf(pattern_, 0)->edit_lyric()->isVisible());
  EXPECT_TRUE(ItemOf(pattern_, 1)->edit_lyric()->isVisible());
  editor_.setIsEditMode(true);
  // In edit mode the width no longer matters: even the note of 17 pixels shows its lyric, and its
  // pronunciation with it.
  state_->UpdateItems();
  EXPECT_TRUE(ItemOf(pattern_, 0)->edit_lyric()->isVisible());
  EXPECT_TRUE(ItemOf(pattern_, 0)->edit_pronunciation()->isVisible());
}

TEST_F(NoteItemTest, HoveringAnInvalidNoteNamesItsFault) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  // Four codes have a hint. A note not examined yet stays as silent as a valid one.
  const struct {
    Note::InvalidType code;
    const char* hint;
  } cases[] = {{Note::kLengthOutOfRange, "不支持的长度"},
               {Note::kOutsidePlayRange, "置于分片范围外"},
               {Note::kOverlap, "存在交叠"},
               {Note::kPitchOutOfRange, "不支持的音高"},
               {Note::kNotExamined, ""},
               {Note::kValid, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    item->note()->set_invalid_type(c.code);
    // The hint is made on entering, from the code the note has at that moment, and cleared on
    // leaving. That is why each case sets the code first and ends with a leave.
    Hover(item, QEvent::Enter);
    EXPECT_EQ(item->invalid_hint(), QString::fromUtf8(c.hint));
    Hover(item, QEvent::Leave);
    EXPECT_TRUE(item->invalid_hint().isEmpty());
  }
}

TEST_F(NoteItemTest, SelectionStacksTheBreathEditNoteOverPhonesOverOthers) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  // The z value follows the selection: 0 when not selected, 1 when selected, 2 when selected with
  // phones shown, 3 when selected as the note set by set_sp_note. The note's own selected flag
  // changes along with the item's.
  item->setSelected(true);
  EXPECT_EQ(item->zValue(), 1);
  EXPECT_TRUE(item->note()->is_selected());
  item->setSelected(false);
  EXPECT_EQ(item->zValue(), 0);
  EXPECT_FALSE(item->note()->is_selected());
  state_->set_draw_phone(true);
  item->setSelected(true);
  EXPECT_EQ(item->zValue(), 2);
  // Qt ignores setSelected(true) on an item that is already selected, so the item is deselected
  // first to make the next call a real change.
  item->setSelected(false);
  state_->set_sp_note(item->note());
  item->setSelected(true);
  EXPECT_EQ(item->zValue(), 3);
}

TEST_F(NoteItemTest, ACommitAddsACommandPerChangedValueAndNamesTheParentByTheLast) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();

  // The parents in this test are local and never pushed to an undo stack, so their children are
  // not executed and the note keeps its values throughout.
  QUndoCommand unchanged;
  item->BeginPreview();
  // A preview that was not altered equals the note, so the commit adds no command and leaves the
  // parent unnamed, but still ends the preview.
  item->CommitPreview(true, &unchanged);
  EXPECT_EQ(unchanged.childCount(), 0);
  EXPECT_TRUE(unchanged.text().isEmpty());
  EXPECT_FALSE(item->is_preview());

  QUndoCommand parent;
  item->BeginPreview();
  item->set_preview_pos(240);
  item->set_preview_lyric(QStringLiteral("哈"));
  item->CommitPreview(true, &parent);
  // Place and lyric changed, so there are two children, geometry before lyric. Each names the
  // parent in turn, and the lyric's text remains.
  ASSERT_EQ(parent.childCount(), 2);
  EXPECT_NE(dynamic_cast<const NoteGeometryCmd*>(parent.child(0)), nullptr);
  EXPECT_NE(dynamic_cast<const NoteLyricCmd*>(parent.child(1)), nullptr);
  EXPECT_EQ(parent.text(), "音符歌词修改");

  QUndoCommand unnamed;
  // The new preview starts from the note again: the place and lyric of the one before are gone,
  // and the tone is the only child. With false as first argument the parent gets no name.
  item->BeginPreview();
  item->set_preview_tone(4);
  item->CommitPreview(false, &unnamed);
  ASSERT_EQ(unnamed.childCount(), 1);
  EXPECT_NE(dynamic_cast<const NoteToneCmd*>(unnamed.child(0)), nullptr);
  EXPECT_TRUE(unnamed.text().isEmpty());
}

TEST_F(NoteItemTest, APreviewNeverStartsBeforeThePattern) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  Open(track_, pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  item->BeginPreview();
  // A start before the pattern is raised to 0 as soon as it is set, not at the commit.
  item->set_preview_pos(-100);
  EXPECT_EQ(item->preview_pos(), 0);
}

TEST_F(NoteItemTest, ARapPatternDrawsItsNotesInTheRowOfTheirRapPitch) {
  rap_pattern_->AddNote(MakeNote({0, 480, 70}));
  rap_pattern_->notes().front()->set_rap_pitch(60);
  Open(rap_track_, rap_pattern_);
  SingNoteItem* item = state_->NoteItems().front();
  // Rows are 19 pixels high at scale 1 and count down from pitch 127. The rap pitch 60 gives row
  // 67; the pitch 70 would give row 57.
  const double h = 19 * state_->scale_y()->scale_factor();
  EXPECT_DOUBLE_EQ(item->y(), (127 - 60) * h);
  ASSERT_NE(item->edit_tone(), nullptr);
}

// Opens a rap pattern with a single note, since only there does an item have a tone editor. The
// two pointers are borrowed from the roll and are good only while that pattern stays open.
class ToneItemTest : public NoteItemTest {
 protected:
  ToneItemTest() {
    rap_pattern_->AddNote(MakeNote({0, 480, 60}));
    Open(rap_track_, rap_pattern_);
    item_ = state_->NoteItems().front();
    tone_ = item_->edit_tone();
  }

  // Paints the tone editor alone on a recording device and returns the shapes drawn. The painter
  // is ended before the shapes are read.
  QList<RecordingPaintDevice::Shape> Paint() const {
    RecordingPaintDevice device(QSize(200, 40));
    QPainter painter(&device);
    tone_->paint(&painter, nullptr, nullptr);
    painter.end();
    return device.shapes();
  }

  SingNoteItem* item_;
  ToneEditItem* tone_;
};

TEST_F(ToneItemTest, WithoutFocusOnlyTheCurrentToneIsDrawnInTheFirstBox) {
  // Boxes are 35 pixels wide. Tone 3 would have its own box at 70, but without focus it is drawn
  // at 0, and nothing reaches past the first box.
  tone_->set_tone(3);
  const auto shapes = Paint();
  ASSERT_FALSE(shapes.isEmpty());
  EXPECT_DOUBLE_EQ(shapes.front().bounds.x(), 0);
  for (const auto& shape : shapes) EXPECT_LT(shape.bounds.right(), 35);
}

TEST_F(ToneItemTest, InEditModeAClickPicksTheToneOfTheButtonUnderIt) {
  editor_.setIsEditMode(true);
  // The tone editor gets its focus through the lyric of its note becoming the edited item.
  editor_.SetEditItem(item_->edit_lyric());
  ASSERT_TRUE(tone_->has_focus());
  const QPointF row = tone_->scenePos();
  // ClickItem takes scene coordinates, hence the added position of the tone row. An x of 32 falls
  // into the first box: the tone is 1 and no preview starts.
  tone_->ClickItem(row + QPointF(32, 5));
  EXPECT_FALSE(item_->is_preview());
  EXPECT_EQ(tone_->tone(), 1);
  // 4 * 35 + 10 = 150 lies in the fifth box, so the tone becomes 5, held as a preview until a
  // commit.
  tone_->ClickItem(row + QPointF(4 * 35 + 10, 5));
  EXPECT_TRUE(item_->is_preview());
  EXPECT_EQ(item_->preview_tone(), 5);
  EXPECT_EQ(tone_->tone(), 5);
}

}  // namespace
}  // namespace cantiva::test

namespace cantiva::test {
namespace {

using CommitNotePreviewsTest = NoteItemTest;

TEST_F(CommitNotePreviewsTest, AllPreviewsBecomeOneHistoryStepAndNoneBecomeNothing) {
  pattern_->AddNote(MakeNote({0, 480, 60}));
  pattern_->AddNote(MakeNote({480, 480, 62}));
  Open(track_, pattern_);
  // No item is in preview yet, so not even an empty step may reach the history.
  state_->CommitNotePreviews(false, true, nullptr, true);
  EXPECT_TRUE(HistoryTexts().isEmpty());

  for (SingNoteItem* item : state_->NoteItems()) {
    item->BeginPreview();
    item->set_preview_dur(240);
  }
  // Moves carry their curves only for a selection in preview: none is selected here.
  state_->CommitNotePreviews(true, true, nullptr, true);
  EXPECT_TRUE(HistoryTexts().isEmpty());

  // The refused call above left the previews in place, so this one can still commit them. Both
  // lengths share one step, which is why a single undo brings the second note back to 480.
  state_->CommitNotePreviews(false, true, nullptr, true);
  EXPECT_EQ(HistoryTexts(), QStringList{"音符位置、长度改变"});
  EXPECT_EQ(pattern_->notes().at(0)->dur(), 240);
  EXPECT_EQ(pattern_->notes().at(1)->dur(), 240);
  Undo();
  EXPECT_EQ(pattern_->notes().at(1)->dur(), 480);
}

}  // namespace
}  // namespace cantiva::test
