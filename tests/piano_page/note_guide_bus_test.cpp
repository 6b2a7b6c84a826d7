#include <QSignalSpy>

#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "song_builder.h"
#include "view/piano/piano_state.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::test {

namespace {

constexpr int kGuideNotePos = 3840;
constexpr int kLyricDelayMs = 50;

// The tutorial driving the real page through the piano bus. The song has two tracks, so the
// tutorial asks the track view for a new singing track; the test answers with a track holding
// one empty pattern.
class PageNoteGuideTest : public PageTest {
 protected:
  PageNoteGuideTest() {
    QObject::connect(TrackModuleService::instance(),
                     &TrackModuleService::SnCreateNewSingerTrackByMenu, &control_,
                     [this](bool, const QString& singer) {
                       guide_track_ = AddSingTrack(work(), singer);
                       guide_pattern_ = AddSingPattern(*guide_track_, 0, 19200);
                     });
  }

  std::shared_ptr<Note> NoteAt(int pos) const {
    for (const auto& note : guide_pattern_->notes()) {
      if (note->pos() == pos) return note;
    }
    return nullptr;
  }

  PianoModuleService* bus() const { return PianoModuleService::instance(); }

  std::shared_ptr<SingTrack> guide_track_;
  std::shared_ptr<SingPattern> guide_pattern_;
};

TEST_F(PageNoteGuideTest, TheBusStartsTheTutorialOnThePage) {
  Open(track_, pattern_);
  emit bus()->StartNoteGuide();
  ASSERT_TRUE(guide_pattern_);
  EXPECT_EQ(guide_pattern_->notes().size(), 13);
  EXPECT_EQ(state_->pattern(), guide_pattern_);
  EXPECT_EQ(state_->NoteItems().size(), 13);
  EXPECT_EQ(NoteAt(kGuideNotePos), nullptr);
}

TEST_F(PageNoteGuideTest, TheBusInsertsTheGuideNoteAsOneStep) {
  emit bus()->StartNoteGuide();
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
  clock_.Advance(kLyricDelayMs - 1);
  EXPECT_FALSE(editor_.isEditMode());
  clock_.Advance(1);
  EXPECT_TRUE(editor_.isEditMode());
  SingNoteItem* item = state_->NoteItemOf(NoteAt(kGuideNotePos));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(editor_.current_item(), item->edit_lyric());
}

}  // namespace

}  // namespace cantiva::test
