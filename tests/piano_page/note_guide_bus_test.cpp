/*
 * Drives the tutorial through the signals of the piano bus and checks that the page carries them
 * out on its roll. Starting writes the melody into a new track's pattern, inserting adds the guide
 * note, and the last signal opens the lyric editor after a delay. The signals have to come in that
 * order, because each step works on what the one before it made. A test clock replaces real
 * waiting.
 */
#include <QSignalSpy>

#include "models/module/piano_module_service.h"
#include "page_fixture.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {

namespace {

constexpr int kGuideNotePos = 3840;
constexpr int kLyricDelayMs = 50;

// The tutorial driving the real page through the piano bus. The song has two tracks, so the
// tutorial asks the track view for a new singing track, which the test answers.
class PageNoteGuideTest : public PageTest {
 protected:
  PageNoteGuideTest() { AnswerNewSingerTracks(); }

  // Null until the new track exists and has a pattern, so callers can use it to check that the
  // tutorial ran.
  std::shared_ptr<SingPattern> GuidePattern() const {
    if (!new_track_ || new_track_->patterns().isEmpty()) return nullptr;
    return std::dynamic_pointer_cast<SingPattern>(new_track_->patterns().front());
  }

  std::shared_ptr<Note> NoteAt(int pos) const {
    const std::shared_ptr<SingPattern> pattern = GuidePattern();
    if (!pattern) return nullptr;
    for (const auto& note : pattern->notes()) {
      if (note->pos() == pos) return note;
    }
    return nullptr;
  }

  PianoModuleService* bus() const { return PianoModuleService::instance(); }
};

TEST_F(PageNoteGuideTest, TheBusStartsTheTutorialOnThePage) {
  Open(track_, pattern_);
  emit bus()->StartNoteGuide();
  ASSERT_TRUE(GuidePattern());
  EXPECT_EQ(GuidePattern()->notes().size(), 13);
  EXPECT_EQ(state_->pattern(), GuidePattern());
  EXPECT_EQ(state_->NoteItems().size(), 13);
  // Starting leaves the guide note's place free; inserting is a separate signal.
  EXPECT_EQ(NoteAt(kGuideNotePos), nullptr);
}

TEST_F(PageNoteGuideTest, TheBusInsertsTheGuideNoteAsOneStep) {
  emit bus()->StartNoteGuide();
  // Read after the start, so the steps made by the tutorial itself are not counted.
  const int before = index();
  emit bus()->InsertGuideNote();
  EXPECT_EQ(index(), before + 1);
  const std::shared_ptr<Note> guide = NoteAt(kGuideNotePos);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->lyric(), QStringLiteral("满"));
  EXPECT_NE(state_->NoteItemOf(guide), nullptr);
}

TEST_F(PageNoteGuideTest, TheLyricEditorOpensOnTheGuideNoteFiftyMillisecondsLater) {
  emit bus()->StartNoteGuide();
  emit bus()->InsertGuideNote();
  emit bus()->NoteGuideShowEditLyric();
  // At 49 ms the editor is still closed; one more millisecond reaches 50 and opens it.
  clock_.Advance(kLyricDelayMs - 1);
  EXPECT_FALSE(editor_.isEditMode());
  clock_.Advance(1);
  EXPECT_TRUE(editor_.isEditMode());
  SingNoteItem* item = state_->NoteItemOf(NoteAt(kGuideNotePos));
  ASSERT_NE(item, nullptr);
  // Edit mode alone would not show which note is being edited, so the item is compared too.
  EXPECT_EQ(editor_.current_item(), item->edit_lyric());
}

}  // namespace

}  // namespace cantiva::test
