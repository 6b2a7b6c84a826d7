/*
 * Checks the track state, which creates and deletes tracks, keeps the selection, runs the edit
 * commands and feeds the piano roll. The tests call it directly and look at four places: the song,
 * the undo stack, the blocks in the scene and the doubles for clipboard, playback control and
 * toast. ExecuteOperate takes a focus and an operation, so the same operation acts on track heads
 * or on pattern blocks depending on the focus. Tracks are mostly added before OpenView, which
 * builds the state on the song as it stands. Many tests then clear the selection or the recorded
 * switches, so that only their own action is measured.
 */
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QSignalSpy>

#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "song_builder.h"
#include "track_fixture.h"
#include "view/track/item/base_pattern_item.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {
namespace {

using TrackStateTest = TrackViewTest;

TEST_F(TrackStateTest, AddingATrackStopsAtThirtyTracksWithAToast) {
  // From 29 the singing track fits and makes 30, so the audio track after it is refused. From 30
  // both are refused. Either way the song ends at 30 tracks and the same toast is showing.
  const struct {
    int before;
    bool added;
  } cases[] = {{29, true}, {30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    while (work().TrackSize() > 0) work().RemoveTrack(0);
    // The song is shared by the cases, so it has been emptied before being filled again for this
    // one.
    for (int index = 0; index < c.before; ++index) AddAudioTrack(work());
    OpenView();
    EXPECT_EQ(state_->AddNewSingTrack(), c.added);
    EXPECT_EQ(state_->AddNewAudioTrack(), false);
    EXPECT_EQ(work().TrackSize(), 30);
    EXPECT_EQ(ToastText(), QStringLiteral("达到轨道上限，无法继续添加"));
    EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
  }
}

TEST_F(TrackStateTest, ALoneSingTrackComesWithOneEmptyPatternAndOneUndoRemovesBoth) {
  // For a plain track the expected type is read from a newly built pattern, so the test does not
  // fix its value. A rap track must set its own type.
  const struct {
    bool rap;
    int rap_type;
  } cases[] = {{false, SingPattern(0, 1).rap_type()}, {true, TrackState::kRapPatternType}};
  OpenView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rap);
    ASSERT_TRUE(state_->AddNewSingTrack(c.rap));
    ASSERT_EQ(work().TrackSize(), 1);
    const auto track = std::dynamic_pointer_cast<SingTrack>(work().GetTrackByIndex(0));
    EXPECT_EQ(track->is_rap_track(), c.rap);
    ASSERT_EQ(track->PatternCount(), 1);
    const auto pattern = std::dynamic_pointer_cast<SingPattern>(track->GetPattern(0));
    EXPECT_EQ(pattern->real_pos(), 0);
    EXPECT_EQ(pattern->real_dur(), 21120);
    EXPECT_TRUE(pattern->notes().isEmpty());
    EXPECT_EQ(pattern->rap_type(), c.rap_type);
    ASSERT_EQ(state_->PatternItems().size(), 1);
    EXPECT_EQ(state_->PatternItems().first()->pattern(), pattern);

    // One undo must take back track, pattern and block together. It also leaves the song empty, so
    // the next case again adds a lone track.
    Undo();
    EXPECT_EQ(work().TrackSize(), 0);
    EXPECT_TRUE(state_->PatternItems().isEmpty());
    EXPECT_TRUE(scene().items().isEmpty());
  }
}

TEST_F(TrackStateTest, ATrackMadeUnderAParentHasNoPatternAndGoesWhereTheIndexSays) {
  AddAudioTrack(work());
  AddAudioTrack(work());
  const auto third = AddAudioTrack(work());
  OpenView();
  // Tracks made under a parent become part of that command, and nothing reaches the song until the
  // parent is pushed.
  auto* parent = new QUndoCommand(QStringLiteral("粘贴"));
  const auto appended = state_->CreateNewAudioTrack(parent, -1);
  const auto inserted = state_->CreateNewSingTrack(false, QString(), parent, 2);
  EXPECT_EQ(work().TrackSize(), 3);
  Push(parent);
  // The children run in the order they were made. The append (-1) gives four tracks with the new
  // one last, then the insert at 2 pushes the third track to 3 and the appended one to 4.
  ASSERT_EQ(work().TrackSize(), 5);
  EXPECT_EQ(work().GetTrackByIndex(2), inserted);
  EXPECT_EQ(inserted->PatternCount(), 0);
  EXPECT_EQ(work().GetTrackByIndex(3), third);
  EXPECT_EQ(work().GetTrackByIndex(4), appended);
  EXPECT_EQ(stack().count(), 1);
}

TEST_F(TrackStateTest, TheSingerDecidesKindColourAndName) {
  // A singer who can do only one kind overrides the requested one: kSingOnly gives a singing track
  // even when rap is asked for, and kRapOnly the reverse. A singer with both kinds follows the
  // request. An empty id takes the default singer with that singer's name, while an unknown id
  // takes the default for the requested kind but stays unnamed.
  const struct {
    bool rap;
    const char* singer;
    bool rap_track;
    QString singer_id;
    QString name;
    bool metadata_colour;
  } cases[] = {
      {true, kSingOnly, false, kSingOnly, QStringLiteral("sing-only歌手"), false},
      {false, kRapOnly, true, kRapOnly, QStringLiteral("rap-only歌手"), false},
      {true, kDual, true, kDual, QStringLiteral("dual歌手"), true},
      {false, "", false, TrackState::kDefaultSingerId,
       QString(TrackState::kDefaultSingerId) + QStringLiteral("歌手"), false},
      {true, "unknown", true, TrackState::kDefaultRapSingerId, QStringLiteral("未命名"), false},
      {false, "unknown", false, TrackState::kDefaultSingerId, QStringLiteral("未命名"), false},
  };
  OpenView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.singer);
    const auto track = state_->CreateNewSingTrack(c.rap, c.singer, nullptr, -1);
    EXPECT_EQ(track->is_rap_track(), c.rap_track);
    EXPECT_EQ(track->singer_id(), c.singer_id);
    EXPECT_EQ(track->name(), c.name);
    // Only the dual singer's row expects the colour to match; the others must still get some
    // colour, as the next check asks.
    EXPECT_EQ(track->color() == kDualColor, c.metadata_colour);
    EXPECT_FALSE(track->color().isEmpty());
  }
  const auto audio = state_->CreateNewAudioTrack(nullptr, -1);
  EXPECT_EQ(audio->name(), QStringLiteral("音频轨"));
  // Compared in upper case, so the letter case of the stored colour does not matter.
  EXPECT_EQ(audio->color().toUpper(), QStringLiteral("#50B9FA"));
}

TEST_F(TrackStateTest, DeletingSelectedHeadsIsOneStepRemovingFromTheHighestIndex) {
  QList<std::shared_ptr<AudioTrack>> tracks;
  for (int index = 0; index < 5; ++index) tracks.append(AddAudioTrack(work()));
  OpenView();
  QSignalSpy removed(state_.get(), &TrackStateInterface::RemoveSingerToList);
  state_->AddSelectedTrack(1);
  state_->AddSelectedTrack(3);
  state_->ExecuteOperate(TrackClipboard::kFocusTrackHeads, TrackClipboard::kDelete);

  EXPECT_EQ(HistoryTexts(), QStringList{QStringLiteral("删除轨道")});
  ASSERT_EQ(removed.count(), 2);
  // Track 3 has to go before track 1. The other way round, removing 1 would shift the later tracks
  // down and index 3 would mean a different track.
  EXPECT_EQ(removed.at(0).at(0).toInt(), 3);
  EXPECT_EQ(removed.at(1).at(0).toInt(), 1);
  ASSERT_EQ(work().TrackSize(), 3);
  // Of tracks 0 to 4, the ones left are 0, 2 and 4, so index 1 now holds the old track 2. It must
  // not inherit the selection of the track that stood there before.
  EXPECT_EQ(work().GetTrackByIndex(1), tracks[2]);
  EXPECT_FALSE(state_->TrackIsSelected(1));
  EXPECT_FALSE(state_->TrackIsSelected(3));
}

TEST_F(TrackStateTest, HeadsCopyHandsTheSelectedTracksInTrackOrder) {
  QList<std::shared_ptr<AudioTrack>> tracks;
  for (int index = 0; index < 4; ++index) tracks.append(AddAudioTrack(work()));
  OpenView();
  // Selected in reverse on purpose: the clipboard must receive track 1 before track 3. Copying
  // alone adds no undo step.
  state_->AddSelectedTrack(3);
  state_->AddSelectedTrack(1);
  state_->ExecuteOperate(TrackClipboard::kFocusTrackHeads, TrackClipboard::kCopy);
  EXPECT_EQ(clipboard_.tracks, (QList<std::shared_ptr<const Track>>{tracks[1], tracks[3]}));
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(TrackStateTest, ViewSelectAllAndDeselectActOnTheBlocks) {
  const auto track = AddSingTrack(work());
  AddSingPattern(*track, 0, 960);
  AddSingPattern(*track, 1920, 960);
  OpenView();
  state_->ExecuteOperate(TrackClipboard::kFocusTrackView, TrackClipboard::kSelectAll);
  EXPECT_EQ(state_->SelectedPatternItemList().size(), 2);
  // The clipboard holds a predicate installed by the state, and it has to follow the selection of
  // blocks both ways.
  EXPECT_TRUE(clipboard_.pattern_func());
  state_->ExecuteOperate(TrackClipboard::kFocusTrackView, TrackClipboard::kDeSelect);
  EXPECT_TRUE(state_->SelectedPatternItemList().isEmpty());
  EXPECT_FALSE(clipboard_.pattern_func());
}

TEST_F(TrackStateTest, HeadsSelectAllListsEveryTrackInOrderAndDeselectEmpties) {
  for (int index = 0; index < 4; ++index) AddAudioTrack(work());
  OpenView();
  QSignalSpy changed(state_.get(), &TrackStateInterface::SnSelectedTrackIndexChanged);
  // Track 2 is already selected, and selecting all must neither list it twice nor put it out of
  // order.
  state_->AddSelectedTrack(2);
  state_->ExecuteOperate(TrackClipboard::kFocusTrackHeads, TrackClipboard::kSelectAll);
  EXPECT_EQ(state_->selected_tracks(), (QList<int>{0, 1, 2, 3}));
  state_->ExecuteOperate(TrackClipboard::kFocusTrackHeads, TrackClipboard::kDeSelect);
  EXPECT_TRUE(state_->selected_tracks().isEmpty());
  // Counted over all three calls above, including the first AddSelectedTrack.
  EXPECT_EQ(changed.count(), 2);
  // The view's handler leaves the heads alone.
  state_->ExecuteOperate(TrackClipboard::kFocusTrackView, TrackClipboard::kSelectAll);
  EXPECT_TRUE(state_->selected_tracks().isEmpty());
}

TEST_F(TrackStateTest, RefusedPastesAndSplitsShowTheAreasToast) {
  // Clone shows the same text as paste, but the text differs between heads and view. Split is
  // tried in the view only.
  const struct {
    int focus;
    int operate;
    QString text;
  } cases[] = {
      {TrackClipboard::kFocusTrackHeads, TrackClipboard::kPaste,
       QStringLiteral("粘贴失败，超出最大轨道数量或类型不兼容")},
      {TrackClipboard::kFocusTrackHeads, TrackClipboard::kClone,
       QStringLiteral("粘贴失败，超出最大轨道数量或类型不兼容")},
      {TrackClipboard::kFocusTrackView, TrackClipboard::kPaste,
       QStringLiteral("无法完成操作，类型不兼容或其他问题")},
      {TrackClipboard::kFocusTrackView, TrackClipboard::kClone,
       QStringLiteral("无法完成操作，类型不兼容或其他问题")},
      {TrackClipboard::kFocusTrackView, TrackClipboard::kSplit,
       QStringLiteral("操作失败，无经过时间轴分片")},
  };
  OpenView();
  // Makes the clipboard double refuse, so each operation below takes its failure path.
  clipboard_.paste_result = false;
  clipboard_.split_result = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + std::to_string(c.operate));
    // A new toast for each case, so its text can only come from this operation. The override is
    // declared second and therefore ends before the toast is destroyed.
    CvToast toast;
    ScopedInstanceOverride<CvToast> scoped(&toast);
    state_->ExecuteOperate(c.focus, c.operate);
    EXPECT_EQ(ShownText(toast), c.text);
    EXPECT_EQ(ShownLevel(toast), ToastMsg::TOAST_INFO);
  }
}

TEST_F(TrackStateTest, CloneLeavesTheClipboardAsItWasAndCutCopiesBeforeRemoving) {
  const auto track = AddSingTrack(work());
  const auto kept = AddSingPattern(*track, 0, 1920);
  const auto cloned = AddSingPattern(*track, 3840, 1920);
  OpenView();
  // Something is already on the clipboard, so a clone that left its own block there would be
  // noticed.
  clipboard_.patterns = {kept};
  scene().clearSelection();
  state_->GetPatternItemByPattern(cloned)->setSelected(true);
  state_->ExecuteOperate(TrackClipboard::kFocusTrackView, TrackClipboard::kClone);
  // The clipboard still holds the old pattern, not the one just cloned, and nothing is left in
  // saved.
  EXPECT_EQ(clipboard_.patterns, QList<std::shared_ptr<const Pattern>>{kept});
  EXPECT_TRUE(clipboard_.saved.isEmpty());

  state_->ExecuteOperate(TrackClipboard::kFocusTrackView, TrackClipboard::kCut);
  // The cut works on the block that is still selected, and this time the clipboard does change.
  // The removal is the one entry in the history.
  EXPECT_EQ(clipboard_.patterns, QList<std::shared_ptr<const Pattern>>{cloned});
  EXPECT_EQ(HistoryTexts(), QStringList{QStringLiteral("删除分片")});
  EXPECT_FALSE(track->ContainPattern(cloned));
  EXPECT_EQ(state_->GetPatternItemByPattern(cloned), nullptr);
}

TEST_F(TrackStateTest, TheRecordTrackIsTheFirstSelectedSingingTrack) {
  const auto audio = AddAudioTrack(work());
  // This singing track is never selected, so it must not be picked although it comes before the
  // other one.
  AddSingTrack(work());
  const auto singing = AddSingTrack(work());
  OpenView();
  state_->AddSelectedTrack(0);
  // An audio track alone gives no track to record into. Adding track 2 to the selection is enough,
  // even with the audio track still selected ahead of it.
  EXPECT_FALSE(control_.CanStartMidiRecord());
  state_->AddSelectedTrack(2);
  EXPECT_TRUE(control_.CanStartMidiRecord());
  EXPECT_EQ(control_.midi_record_track(), singing);
}

TEST_F(TrackStateTest, AGoneControllerLeavesNoPredicateBehind) {
  AddSingTrack(work());
  AddSingTrack(work());
  OpenView();
  state_->AddSelectedTrack(0);
  // Both predicates must answer true while the state lives, or the checks after its destruction
  // would prove nothing.
  ASSERT_TRUE(control_.CanStartMidiRecord());
  ASSERT_TRUE(clipboard_.track_func && clipboard_.track_func());
  // The control and clipboard doubles belong to the fixture and outlive the state, so a predicate
  // left in them would call into a destroyed object.
  widget_.reset();
  state_.reset();
  EXPECT_FALSE(control_.CanStartMidiRecord());
  // Tests whether a function is set at all, without calling it.
  EXPECT_FALSE(clipboard_.track_func);
  EXPECT_FALSE(clipboard_.pattern_func);
}

TEST_F(TrackStateTest, ResettingTheViewOpensTheFirstSingingPatternOnly) {
  const struct { bool audio_first; } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audio_first);
    while (work().TrackSize() > 0) work().RemoveTrack(0);
    AddSingTrack(work());  // empty: passed over
    // An audio pattern ahead of the singing one ends the search, so nothing is opened. An empty
    // track does not end it.
    if (c.audio_first) AddAudioPattern(*AddAudioTrack(work()), 0, 960);
    const auto singing = AddSingTrack(work());
    const auto first = AddSingPattern(*singing, 3840, 960);
    // Starts earlier than the other pattern but is added later; the pattern expected to open is
    // the one added first, at 3840.
    AddSingPattern(*singing, 0, 960);
    OpenView();
    state_->SyncAllTrackToScene(true);
    const QList<BasePatternItem*> selected = state_->SelectedPatternItemList();
    if (c.audio_first) {
      EXPECT_TRUE(selected.isEmpty());
      // Switches may still be sent here, but none may carry a pattern.
      for (const QList<QVariant>& call : switches_) {
        EXPECT_FALSE(call.at(1).value<std::shared_ptr<const SingPattern>>());
      }
    } else {
      ASSERT_EQ(selected.size(), 1);
      EXPECT_EQ(selected.first()->pattern(), first);
      ASSERT_FALSE(switches_.isEmpty());
      EXPECT_EQ(switches_.last().at(1).value<std::shared_ptr<const SingPattern>>(), first);
    }
  }
}

TEST_F(TrackStateTest, SwitchingThePatternSelectsItAloneWithoutSendingItBack) {
  const auto track = AddSingTrack(work());
  const auto one = AddSingPattern(*track, 0, 960);
  const auto two = AddSingPattern(*track, 1920, 960);
  OpenView();
  state_->GetPatternItemByPattern(one)->setSelected(true);
  // Drops the switch caused by selecting the first block, so any entry left at the end comes from
  // SwitchSelectedPattern.
  switches_.clear();
  state_->SwitchSelectedPattern(two);
  ASSERT_EQ(state_->SelectedPatternItemList().size(), 1);
  EXPECT_EQ(state_->SelectedPatternItemList().first()->pattern(), two);
  EXPECT_TRUE(switches_.isEmpty());
  // The silence covers just this one switch; the flag has to read true afterwards.
  EXPECT_TRUE(state_->send_select_pattern());
}

TEST_F(TrackStateTest, OnlyAFinishedSingingFragmentRepaintsTheScene) {
  OpenView();
  // A scene emits changed from the event loop, not at once. Events left from opening the view are
  // run off before the spy starts, and each emit below is followed by another round.
  ProcessEvents();
  QSignalSpy repaints(&scene(), &QGraphicsScene::changed);
  emit hub_.SnRepRenderingByWorkRendering(
      WorkRenderingResponseEvent(WorkRenderingResponseEvent::ParameterFragmentDone));
  ProcessEvents();
  EXPECT_TRUE(repaints.isEmpty());
  emit hub_.SnRepRenderingByWorkRendering(
      WorkRenderingResponseEvent(WorkRenderingResponseEvent::SingingFragmentDone));
  ProcessEvents();
  EXPECT_EQ(repaints.count(), 1);
}

TEST_F(TrackStateTest, RemovingAPatternWithoutABlockChangesNothing) {
  const auto track = AddSingTrack(work());
  AddSingPattern(*track, 0, 960);
  OpenView();
  // Has the same 0 and 960 as the track's own pattern, so finding the block by position rather
  // than by identity would remove the wrong one.
  auto stray = std::make_shared<SingPattern>(0, 960);
  state_->SyncPatternToScene(track, stray, true, false);
  EXPECT_EQ(state_->PatternItems().size(), 1);
  EXPECT_EQ(scene().items().size(), 1);
  EXPECT_EQ(state_->GetPatternItemByPattern(stray), nullptr);
}

}  // namespace
}  // namespace cantiva::test
