/*
 * Runs the note tutorial directly on the roll state and checks what it writes into the song and
 * how the view follows. On a fresh song the melody goes into the existing empty pattern, otherwise
 * into a new singing track, which the fixture supplies when asked. The guide note and the lyric
 * editor are separate later steps that build on StartNoteGuide(). Positions, zoom, scroll, undo
 * and the rectangle sent to the guide are checked against fixed values.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <set>

#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "roll_fixture.h"
#include "song_builder.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/edit/session/song_edits.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {
namespace {

const QString kGuideSinger = QString::fromLatin1(settings::kNoteGuideSingerIdDefault);

// The tutorial on the roll; the test plays the track view's part in a new singing track.
class NoteGuideTest : public RollTest {
 protected:
  NoteGuideTest() { AnswerNewSingerTracks(); }

  // Leaves the song as a new one: one singing track with one empty pattern.
  void MakeFreshSong() {
    // Removes the rap track and the second pattern, which leaves track_ holding just pattern_;
    // closing the open pattern means the tutorial has to open one itself.
    session_.edits().RemoveTrack(rap_track_);
    session_.edits().RemovePattern(track_, second_);
    Open(nullptr, nullptr);
  }

  std::vector<int> Positions(const SingPattern& pattern) const {
    std::vector<int> positions;
    for (const auto& note : pattern.notes()) positions.push_back(note->pos());
    return positions;
  }

  // As a member, the spy listens before the test body runs, so it catches a rectangle emitted
  // during StartNoteGuide().
  QSignalSpy rects_{CreateModuleService::instance(), &CreateModuleService::SnGuideNoteRect};
};

// Thirteen notes. The step is 240 ticks except between 3360 and 4080, and the guide note at 3840
// later fits into that gap.
const std::vector<int> kMelodyPositions = {1920, 2160, 2400, 2640, 2880, 3120, 3360,
                                           4080, 4320, 4560, 4800, 5040, 5280};

TEST_F(NoteGuideTest, OnAFreshSongTheMelodyFillsTheOnlyPattern) {
  MakeFreshSong();
  state_->StartNoteGuide();
  EXPECT_EQ(track_->name(), QStringLiteral("Orvane"));
  EXPECT_EQ(track_->singer_id(), kGuideSinger);
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 65.0f);
  // A late tick is checked as well, to show that the new tempo holds further into the song and not
  // just at its start.
  EXPECT_EQ(work().GetTempoByTick(10000)->tempo(), 65.0f);
  EXPECT_EQ(Positions(*pattern_), kMelodyPositions);
  // This note runs from 3360 to 3737, so it ends before the guide note's place at 3840.
  EXPECT_EQ(pattern_->notes()[6]->dur(), 377);
  EXPECT_EQ(state_->pattern(), pattern_);
  EXPECT_EQ(state_->NoteItems().size(), 13);
  EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 2.0);
  // The left edge of the view must sit on the first note, give or take one pixel for rounding.
  EXPECT_NEAR(view_->mapToScene(QPoint(0, 0)).x(), state_->scale_x()->TickToSceneX(1920), 1.0);
  ASSERT_EQ(rects_.count(), 1);
  const QRect rect = rects_.takeFirst().at(0).toRect();
  EXPECT_EQ(rect.width(), 53);
  EXPECT_EQ(rect.height(), 29);
}

TEST_F(NoteGuideTest, WithTwoTracksANewTrackGetsTheMelodyAndTheTempoStays) {
  state_->StartNoteGuide();
  ASSERT_TRUE(new_track_);
  EXPECT_EQ(new_track_->singer_id(), kGuideSinger);
  auto pattern = std::dynamic_pointer_cast<SingPattern>(new_track_->patterns().front());
  EXPECT_EQ(Positions(*pattern), kMelodyPositions);
  EXPECT_EQ(state_->pattern(), pattern);
  // The song already had content, so its own tempo has to survive.
  EXPECT_EQ(work().GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_TRUE(pattern_->notes().isEmpty());
}

TEST_F(NoteGuideTest, ANewTrackWithoutPatternGetsNoNotesButTheViewStillFollows) {
  // Must be set before the tutorial starts, because the answer to its track request uses it.
  new_track_has_pattern_ = false;
  Open(track_, pattern_);
  state_->StartNoteGuide();
  EXPECT_EQ(state_->pattern(), pattern_);
  EXPECT_TRUE(pattern_->notes().isEmpty());
  EXPECT_DOUBLE_EQ(state_->scale_x()->scale_factor(), 2.0);
  EXPECT_EQ(rects_.count(), 1);
}

TEST_F(NoteGuideTest, EveryRunWritesNoteObjectsOfItsOwn) {
  state_->StartNoteGuide();
  auto first = std::dynamic_pointer_cast<SingPattern>(new_track_->patterns().front());
  state_->StartNoteGuide();
  auto second = std::dynamic_pointer_cast<SingPattern>(new_track_->patterns().front());
  ASSERT_NE(first, second);
  std::set<Note*> notes;
  for (const auto& note : first->notes()) notes.insert(note.get());
  // Comparing addresses is sound because first keeps the earlier notes alive, so a new note cannot
  // reuse one of their addresses.
  for (const auto& note : second->notes()) EXPECT_EQ(notes.count(note.get()), 0u);
}

TEST_F(NoteGuideTest, TheGuideNoteIsOneStepThatUndoAndRedoFollow) {
  MakeFreshSong();
  state_->StartNoteGuide();
  const int before = index();
  state_->InsertGuideNote();
  EXPECT_EQ(index(), before + 1);
  // Notes are ordered by position, so 3840 comes after 3360 at index 6 and takes index 7.
  auto guide = pattern_->notes()[7];
  EXPECT_EQ(guide->pos(), 3840);
  EXPECT_EQ(guide->pitch(), 66);
  EXPECT_EQ(guide->lyric(), QStringLiteral("满"));
  EXPECT_EQ(guide->pronouncing(), QStringLiteral("man"));
  ASSERT_NE(state_->NoteItemOf(guide), nullptr);
  Undo();
  EXPECT_EQ(pattern_->notes().size(), 13);
  // The local pointer keeps the note alive after undo, which lets the lookup show that its item is
  // gone.
  EXPECT_EQ(state_->NoteItemOf(guide), nullptr);
  Redo();
  EXPECT_EQ(pattern_->notes().size(), 14);
  ASSERT_NE(state_->NoteItemOf(guide), nullptr);
  EXPECT_TRUE(state_->NoteItemOf(guide)->isSelected());
}

TEST_F(NoteGuideTest, TheLyricEditorOpensOnTheInsertedNoteOnly) {
  MakeFreshSong();
  state_->StartNoteGuide();
  // Asked for before the guide note exists, the editor stays closed.
  state_->NoteGuideShowEditLyric();
  EXPECT_FALSE(editor_.isEditMode());
  state_->InsertGuideNote();
  state_->NoteGuideShowEditLyric();
  EXPECT_TRUE(editor_.isEditMode());
  SingNoteItem* item = state_->NoteItemOf(pattern_->notes()[7]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(editor_.current_item(), item->edit_lyric());
}

}  // namespace
}  // namespace cantiva::test
