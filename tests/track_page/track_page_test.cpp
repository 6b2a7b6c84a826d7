/*
 * Checks how the track page answers requests that come over the module service, and how it follows
 * the song. Most tests build a song, open the page, emit a service signal and then compare the
 * song with the heads, the blocks and the undo index. These must agree after each request, and a
 * refused request must leave the song and its history alone. The rap guide tests also cover which
 * track the page remembers as its example between a start and a close.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "models/module/track_module_service.h"
#include "page_fixture.h"
#include "song_builder.h"
#include "view/create/main_window_parts.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/bean/note/note.h"

namespace cantiva::test {
namespace {

// Results are read straight after the emit, so the page has to serve these requests before the
// signal returns.
TrackModuleService* Bus() { return TrackModuleService::instance(); }

class TrackPagePresenterTest : public TrackPageTest {
 protected:
  // Leaves out the lane header row and the filler row.
  int HeadRows() const { return list().count() - 2; }
  int Blocks() const { return static_cast<int>(page_state().PatternItems().size()); }
  QStringList Lyrics(const std::shared_ptr<Track>& track) {
    auto sing = std::dynamic_pointer_cast<SingTrack>(track);
    // Expects a singing track with at least one pattern, and reads the first pattern alone.
    auto pattern = std::dynamic_pointer_cast<SingPattern>(sing->patterns().first());
    QStringList lyrics;
    for (const auto& note : pattern->notes()) {
      // Lyric and pronunciation go in through one arg() call, so a percent sign in the lyric
      // cannot be taken for the next placeholder.
      lyrics.append(QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(note->pos())
                        .arg(note->dur())
                        .arg(note->pitch())
                        .arg(note->lyric(), note->pronouncing()));
    }
    return lyrics;
  }
};

TEST_F(TrackPagePresenterTest, TheStripTheSeparatorAndTheViewSitSideBySide) {
  OpenPage();
  EXPECT_EQ(page_->objectName(), "cantiva__TrackArea");
  EXPECT_EQ(strip().x(), 0);
  // The separator takes the 2 pixels between strip and view, and the view fills the rest of the
  // 1200.
  EXPECT_EQ(page_->track_widget()->x(), strip().width() + 2);
  EXPECT_EQ(page_->track_widget()->width(), 1200 - strip().width() - 2);
}

TEST_F(TrackPagePresenterTest, OpeningAnotherWorkRebuildsSceneAndHeadsAndRefreshesTheTransport) {
  auto track = AddSingTrack(work());
  AddSingPattern(*track, 0, 1920);
  AddAudioTrack(work());
  OpenPage();
  EXPECT_EQ(HeadRows(), 2);
  EXPECT_EQ(Blocks(), 1);
  // Created after the first opening, so the single refresh expected below belongs to the second
  // song.
  QSignalSpy refreshed(&control_, &AudioControl::StateChanged);
  works_.OpenWork(UserWorkCenter::New, 0, QString());
  // Opening runs in the background, so the test waits for the current work to change and then for
  // the transport refresh, which is the sign that the page has caught up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return works_.GetCurWork() != work_; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() > 0; }, 10000));
  const std::shared_ptr<const Work> opened = works_.GetCurWork();
  ASSERT_GT(opened->TrackSize(), 0);
  EXPECT_EQ(HeadRows(), opened->TrackSize());
  EXPECT_EQ(list().HeadAt(1)->track(), opened->GetTrackByIndex(0));
  for (const BasePatternItem* block : page_state().PatternItems()) {
    // TrackIndex gives -1 for a track outside the song, so a block left over from the old song
    // would fail here.
    EXPECT_GE(opened->TrackIndex(block->track()), 0);
  }
  EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(TrackPagePresenterTest, MenuRequestsAddTracksWithinTheLimit) {
  OpenPage();
  emit Bus()->SnCreateNewSingerTrackByMenu(false, QString::fromLatin1(kDual));
  emit Bus()->SnCreateNewAudioTrackByMenu();
  ASSERT_EQ(work().TrackSize(), 2);
  EXPECT_EQ(work().GetTrackByIndex(0)->type(), static_cast<int>(TrackType::kSing));
  EXPECT_EQ(work().GetTrackByIndex(1)->type(), static_cast<int>(TrackType::kAudio));
  EXPECT_EQ(HeadRows(), 2);
  while (work().TrackSize() < TrackState::kMaxTracks) AddAudioTrack(work());
  // These tracks went straight into the song, so the page must check the song's own count when it
  // refuses both requests.
  emit Bus()->SnCreateNewSingerTrackByMenu(false, QString());
  emit Bus()->SnCreateNewAudioTrackByMenu();
  EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks);
  EXPECT_FALSE(ToastText().isEmpty());
}

TEST_F(TrackPagePresenterTest, ThePianoRollsPatternRequestSelectsThatBlockAlone) {
  auto track = AddSingTrack(work());
  auto first = AddSingPattern(*track, 0, 1920);
  auto second = AddSingPattern(*track, 3840, 1920);
  OpenPage();
  // The first block is selected beforehand, so the request has to deselect it as well as select
  // the second.
  page_state().GetPatternItemByPattern(first)->setSelected(true);
  emit Bus()->SnSwitchPatternSelectedByPianoUndoCmd(second);
  const QList<BasePatternItem*> selected = page_state().SelectedPatternItemList();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.first(), page_state().GetPatternItemByPattern(second));
}

TEST_F(TrackPagePresenterTest, TheRapGuideMakesAnExampleTrackPerStartAndClosingRemovesTheLast) {
  AddSingTrack(work());
  OpenPage();
  emit Bus()->SnMaterialGuideOp(true);
  emit Bus()->SnMaterialGuideOp(true);
  ASSERT_EQ(work().TrackSize(), 3);
  // An entry reads position:length:pitch:lyric:pronunciation. Starts lie 360 ticks apart from 1920
  // on (1920, 2280, 2640, 3000, 3360), and a length of 240 leaves gaps of 120.
  const QStringList expected = {"1920:240:60:一:yi", "2280:240:60:二:er", "2640:240:60:三:san",
                                "3000:240:60:四:si", "3360:240:60:五:wu"};
  EXPECT_EQ(Lyrics(work().GetTrackByIndex(1)), expected);
  // Held as a pointer, so the track can still be looked up and compared after it has left the song
  // and come back.
  const std::shared_ptr<Track> second = work().GetTrackByIndex(2);
  EXPECT_EQ(Lyrics(second), expected);
  EXPECT_EQ(std::dynamic_pointer_cast<SingTrack>(second)->singer_id(),
            TrackArea::kGuideRapSingerId);
  const int steps = index();
  // Puts a track behind the second example, so closing has to find the example itself and not
  // simply take the song's last track.
  AddAudioTrack(work());

  emit Bus()->SnMaterialGuideOp(false);
  EXPECT_EQ(work().TrackSize(), 3);
  EXPECT_EQ(work().TrackIndex(second), -1);
  EXPECT_EQ(index(), steps + 1);
  Undo();
  // Undo brings back the same track object at its old index 2, with its notes.
  EXPECT_EQ(work().TrackIndex(second), 2);
  EXPECT_EQ(Lyrics(second), expected);
}

TEST_F(TrackPagePresenterTest, ClosingTheRapGuideWithoutItsTrackDoesNothing) {
  AddSingTrack(work());
  OpenPage();
  // No guide has started, so the singing track at the end must not be mistaken for an example.
  emit Bus()->SnMaterialGuideOp(false);
  EXPECT_EQ(work().TrackSize(), 1);
  EXPECT_EQ(index(), 0);

  emit Bus()->SnMaterialGuideOp(true);
  const std::shared_ptr<Track> guide = work().GetTrackByIndex(1);
  // Removes the example through the undo stack, as an edit would, before the guide closes. Closing
  // must then notice that its track is gone and add no step.
  auto* removal = new TrackChangedCmd(guide);
  removal->SetData(true, 1);
  Push(removal);
  const int steps = index();
  emit Bus()->SnMaterialGuideOp(false);
  EXPECT_EQ(index(), steps);
  EXPECT_EQ(work().TrackSize(), 1);
}

TEST_F(TrackPagePresenterTest, AStartRefusedByTheTrackLimitWritesNoNotes) {
  while (work().TrackSize() < TrackState::kMaxTracks) AddSingTrack(work());
  OpenPage();
  const std::shared_ptr<Track> last = work().GetTrackByIndex(TrackState::kMaxTracks - 1);
  emit Bus()->SnMaterialGuideOp(true);
  EXPECT_EQ(work().TrackSize(), TrackState::kMaxTracks);
  // With no new track made, the notes could have landed on the last existing one; its empty
  // pattern list shows that they did not.
  EXPECT_TRUE(std::dynamic_pointer_cast<SingTrack>(last)->patterns().isEmpty());
  // Closing after a refused start must not remove that last track either.
  emit Bus()->SnMaterialGuideOp(false);
  EXPECT_EQ(work().TrackIndex(last), TrackState::kMaxTracks - 1);
}

TEST_F(TrackPagePresenterTest, AKeptTrackJoinsSongHeadsSceneAndEngineWithoutAnUndoStep) {
  AddSingTrack(work());
  OpenPage();
  auto kept = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
  kept->set_name(QStringLiteral("kept"));
  // Added before the track is announced, so the page has to build the block together with the
  // track.
  AddSingPattern(*kept, 0, 1920);
  emit Bus()->SnSyncTrack(kept);
  EXPECT_EQ(work().TrackIndex(kept), 1);
  EXPECT_EQ(list().HeadAt(2)->track(), kept);
  EXPECT_EQ(Blocks(), 1);
  // An id other than -1 shows that the audio engine has taken the track.
  EXPECT_NE(kept->audio_track_id(), -1);
  // The track joins without going through the undo stack, so an undo cannot take it out again.
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackPagePresenterTest, BusRequestsReachTheControllersSignals) {
  auto track = AddSingTrack(work());
  OpenPage();
  // The spies sit on the page's state, so they show that the request was passed on from the
  // service.
  QSignalSpy marks(&page_state(), &TrackState::SnInsertMark);
  QSignalSpy params(&page_state(), &TrackState::SnTrackParamsUpdate);
  QSignalSpy solos(&page_state(), &TrackState::SoloChanged);
  emit Bus()->SnInsertExampleMark();
  ASSERT_EQ(marks.count(), 1);
  EXPECT_EQ(marks.at(0).at(0).toString(), QStringLiteral("前奏部分"));
  emit Bus()->SnTrackSwitchSinger(track);
  ASSERT_EQ(params.count(), 1);
  EXPECT_EQ(params.at(0).at(0).value<std::shared_ptr<const Track>>(), track);
  emit Bus()->SnPianoSoloChanged(track);
  ASSERT_EQ(solos.count(), 1);
  EXPECT_EQ(solos.at(0).at(0).value<std::shared_ptr<const Track>>(), track);
}

TEST_F(TrackPagePresenterTest, TheButtonsPlacesAreGivenInTheParentsCoordinates) {
  OpenPage();
  const QRect add = strip().add_button()->geometry();
  const QRect lanes = strip().control_area_button()->geometry();
  // geometry() is relative to the button's own parent, and the guides need the page's parent. The
  // shift is (50, 20), so a button at (10, 7) would be reported at (60, 27).
  EXPECT_EQ(page_->AddTrackPosition(), add.translated(50, 20));
  EXPECT_EQ(page_->ControlBtnPosition(), lanes.translated(50, 20));
  EXPECT_EQ(add.size(), QSize(20, 20));
  // The editor window's guides ask the page through its parts.
  const GuideTargets& targets = MainWindowParts::instance()->guide_targets;
  // The registered callbacks take the page as an argument and must give the same rectangles as its
  // methods.
  EXPECT_EQ(targets.add_track(page_), page_->AddTrackPosition());
  EXPECT_EQ(targets.control_button(page_), page_->ControlBtnPosition());
}

}  // namespace
}  // namespace cantiva::test
