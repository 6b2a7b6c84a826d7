/*
 * Checks that note items are recycled: an item whose note leaves the roll stays in the scene,
 * hidden and without a note, until another note takes it over. The tests compare sets of item
 * pointers before and after paste, undo, redo and a pattern switch, to see that no item was made
 * or lost. Between two uses they dirty an item with LeaveStaleState and then use ExpectShows to
 * find whatever the reuse failed to reset.
 */
#include <gtest/gtest.h>

#include <QGraphicsSceneHoverEvent>
#include <QSet>

#include "roll_edit_fixture.h"
#include "song_builder.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/text_edit_item.h"

namespace cantiva::test {
namespace {

// The roll keeps the items of notes that leave it and gives them to the next notes: a reused
// item must show its new note as an item made for it would.
class NoteItemReuseTest : public RollEditTest {
 protected:
  // Every note item of the scene, the hidden ones kept for later too.
  QSet<SingNoteItem*> ItemsInScene() const {
    QSet<SingNoteItem*> items;
    for (QGraphicsItem* item : scene()->items()) {
      if (auto* note_item = dynamic_cast<SingNoteItem*>(item)) items.insert(note_item);
    }
    return items;
  }

  QSet<SingNoteItem*> ItemsOf(const QList<std::shared_ptr<Note>>& notes) const {
    QSet<SingNoteItem*> items;
    for (const auto& note : notes) items.insert(state_->NoteItemOf(note));
    return items;
  }

  void PasteAt(int note_tick) {
    // The paste lands at the play position, which counts from the song start, so the pattern's own
    // position is added to the note tick.
    control_.Seek(open_->real_pos() + note_tick);
    clipboard_.Paste();
  }

  // Leaves on the item what a gesture and a hover leave: previews of other values, a hint.
  void LeaveStaleState(SingNoteItem* item) {
    // The fault has to be set before the hover enters, since the hint text is made on entering.
    item->note()->set_invalid_type(Note::kOverlap);
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    scene()->sendEvent(item, &enter);
    ASSERT_FALSE(item->invalid_hint().isEmpty());
    // The previewed values differ from the note's own in place, length and texts, so that a
    // leftover of one of them shows up in ExpectShows.
    item->BeginPreview();
    item->set_preview_pos(item->note()->pos() + 720);
    item->set_preview_dur(30);
    item->set_preview_lyric(QStringLiteral("旧"));
    item->set_preview_pronunciation(QStringLiteral("jiu"));
  }

  // What an item made for the note shows: its place, length, texts, no preview and no hint.
  void ExpectShows(const SingNoteItem* item, const std::shared_ptr<Note>& note) const {
    // Fatal, but it only leaves this helper; the calling test goes on.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->note(), note);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(item->is_preview());
    EXPECT_EQ(item->drag_state(), SingNoteItem::kIdle);
    EXPECT_TRUE(item->invalid_hint().isEmpty());
    // Place and size are worked out from the current scales and the note itself, not from fixed
    // pixels, so the check holds for notes of other patterns too.
    const double tick_width = state_->scale_x()->PixelsPerTick();
    const double row_height = roll::RowHeight(*state_->scale_y());
    EXPECT_DOUBLE_EQ(item->x(), state_->NoteTickToScene(note->pos()) * tick_width);
    EXPECT_DOUBLE_EQ(item->y(), roll::RowTop(note->pitch(), row_height));
    EXPECT_DOUBLE_EQ(item->boundingRect().width(), note->dur() * tick_width);
    EXPECT_EQ(item->edit_lyric()->getViewText(), note->lyric());
    EXPECT_EQ(item->edit_pronunciation()->getViewText(), note->pronouncing());
    // The pronunciation shows in lyric edit mode only, which these tests do not enter.
    EXPECT_FALSE(item->edit_pronunciation()->isVisible());
  }
};

TEST_F(NoteItemReuseTest, APasteItsUndoAndRedoNeitherMakeNorDeleteItems) {
  OpenWith({{0, 240, 60}, {240, 240, 62}});
  Select({0, 1});
  clipboard_.Copy();
  PasteAt(960);
  ASSERT_EQ(open_->notes().size(), 4);
  // The copies follow the two originals in the pattern's order, so they start at index 2.
  const QList<std::shared_ptr<Note>> pasted = open_->notes().mid(2);
  const QSet<SingNoteItem*> pasted_items = ItemsOf(pasted);
  const QSet<SingNoteItem*> all = ItemsInScene();
  ASSERT_EQ(all.size(), 4);

  Undo();
  // The pointers are the same after the undo: the two items are hidden and let go of their notes,
  // but stay in the scene.
  EXPECT_EQ(ItemsInScene(), all);
  EXPECT_TRUE(scene()->selectedItems().isEmpty());
  for (SingNoteItem* item : pasted_items) {
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->note(), nullptr);
  }
  // Unlike ItemsInScene, NoteItems leaves out the hidden items, so four in the scene count as two
  // here.
  EXPECT_EQ(state_->NoteItems().size(), 2);

  Redo();
  EXPECT_EQ(ItemsInScene(), all);
  // Compared as sets: the same two items come back, whichever of the two notes each one receives.
  EXPECT_EQ(ItemsOf(pasted), pasted_items);
  for (const auto& note : pasted) {
    SCOPED_TRACE(note->pos());
    ExpectShows(state_->NoteItemOf(note), note);
    EXPECT_TRUE(state_->NoteItemOf(note)->isSelected());
  }
}

TEST_F(NoteItemReuseTest, AnItemOfAnUndonePasteShowsTheNextPastedNoteAndNothingOfTheOld) {
  // The two notes differ in length, pitch and lyric, so an item still showing the first cannot
  // pass for the second.
  OpenWith({{0, 240, 60, QStringLiteral("早")}, {480, 360, 64, QStringLiteral("晚")}});
  Select({0});
  clipboard_.Copy();
  PasteAt(960);
  // Index 2 is the pasted copy, behind the two original notes.
  SingNoteItem* kept = Item(2);
  LeaveStaleState(kept);
  Undo();

  Select({1});
  clipboard_.Copy();
  PasteAt(1440);
  ASSERT_EQ(open_->notes().size(), 3);
  const std::shared_ptr<Note> next = open_->notes().at(2);
  ASSERT_EQ(next->lyric(), "晚");
  EXPECT_EQ(state_->NoteItemOf(next), kept);
  ExpectShows(kept, next);
  EXPECT_TRUE(kept->isSelected());
  // A selected note is stacked at 1, so the reused item also has to take its z value from the new
  // selection.
  EXPECT_EQ(kept->zValue(), 1);
}

TEST_F(NoteItemReuseTest, ASwitchGivesTheItemsToTheOtherPatternsNotesWithTheirOwnToneItem) {
  // Pitch and rap pitch are both 62, so ExpectShows, which works out the row from the pitch, also
  // fits a pattern that goes by the rap pitch.
  const auto rap_note = MakeNote({0, 480, 62, QStringLiteral("说")});
  // The rap pattern places its notes by their rap pitch.
  rap_note->set_rap_pitch(62);
  rap_pattern_->AddNote(rap_note);
  const struct {
    const char* name;
    std::shared_ptr<SingTrack> from_track, to_track;
    std::shared_ptr<SingPattern> from, to;
    // Whether the item must own a tone editor after the switch. One reused in a rap pattern has to
    // gain it, and one coming from there has to lose it.
    bool tone;
  } cases[] = {
      {"sung to sung", track_, track_, pattern_, second_, false},
      {"sung to rap", track_, rap_track_, pattern_, rap_pattern_, true},
      {"rap to sung", rap_track_, track_, rap_pattern_, second_, false},
  };
  pattern_->AddNote(MakeNote({240, 960, 55, QStringLiteral("早")}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes whatever the previous case left open, so that each case starts from an empty roll.
    Open(nullptr, nullptr);
    Open(c.from_track, c.from);
    SingNoteItem* kept = state_->NoteItemOf(c.from->notes().front());
    // Selected and dirtied while it still shows the old note; neither may carry over to the new
    // one.
    kept->setSelected(true);
    LeaveStaleState(kept);

    Open(c.to_track, c.to);
    const std::shared_ptr<Note> note = c.to->notes().front();
    EXPECT_EQ(state_->NoteItemOf(note), kept);
    ExpectShows(kept, note);
    EXPECT_FALSE(kept->isSelected());
    EXPECT_EQ(kept->zValue(), 0);
    EXPECT_EQ(kept->edit_tone() != nullptr, c.tone);
    // Each pattern opened here shows one note, so a single item serves all the cases. A second one
    // would mean that the switch made an item instead of reusing the hidden one.
    EXPECT_EQ(ItemsInScene().size(), 1);
  }
}

}  // namespace
}  // namespace cantiva::test
