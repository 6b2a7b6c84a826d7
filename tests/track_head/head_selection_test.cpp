/*
 * Drives mouse and key events into the track heads and checks what they do to the selection, to
 * solo and mute, to the name and to the undo history. A test adds its tracks first and then opens
 * the heads, after which it reads the outcome from state_, from the tracks of work() or from the
 * widgets in form(). Drags are found recorded in drags_, as pairs of a format and its bytes.
 * Several tests undo their steps to see the track and its head return together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "head_fixture.h"
#include "song_builder.h"
#include "view/track/head/base_track_head_widget_factory.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/singer_head_bg.h"
#include "view/track/scene/track_state.h"

namespace cantiva::test {
namespace {

// A point on a head's background, away from its controls.
constexpr QPoint kFree{10, 66};

class HeadSelectionTest : public HeadTest {
 protected:
  void AddTracks(int count) {
    for (int i = 0; i < count; ++i) AddSingTrack(work());
    OpenHeads();
  }

  // The signal is emitted by hand after the whole set is in place, so that whoever listens to it
  // reads the finished selection.
  void Select(const QList<int>& indices) {
    state_->ClearSelectedTrack();
    for (int index : indices) state_->AddSelectedTrack(index);
    emit state_->SnSelectedTrackIndexChanged();
  }

  // Sorted, so that a comparison does not depend on the order in which the tracks were selected.
  QList<int> Selected() const {
    QList<int> selected = state_->selected_tracks();
    std::sort(selected.begin(), selected.end());
    return selected;
  }

  // Press and release fall on the same free point, so no drag distance builds up and no control of
  // the head takes the click.
  void Press(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(&head(index), button, modifiers, kFree);
    QTest::mouseRelease(&head(index), button, modifiers, kFree);
  }
};

TEST_F(HeadSelectionTest, ClicksSelectAsTheModifiersAndButtonsSay) {
  AddTracks(3);
  const struct {
    const char* name;
    QList<int> before;
    int index;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QList<int> after;
  } cases[] = {
      {"left selects alone", {0, 1}, 2, Qt::LeftButton, {}, {2}},
      {"right on a selected one keeps all", {0, 1}, 1, Qt::RightButton, {}, {0, 1}},
      {"right on an unselected one selects it alone", {0, 1}, 2, Qt::RightButton, {}, {2}},
      {"control right keeps a selected one",
       {0, 1},
       0,
       Qt::RightButton,
       Qt::ControlModifier,
       {0, 1}},
      {"control left removes a selected one", {0, 1}, 0, Qt::LeftButton, Qt::ControlModifier, {1}},
      {"control left adds an unselected one", {1}, 2, Qt::LeftButton, Qt::ControlModifier, {1, 2}},
      {"middle changes nothing", {1}, 2, Qt::MiddleButton, {}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets its own starting selection, so what the case before left behind does not
    // matter.
    Select(c.before);
    Press(c.index, c.button, c.modifiers);
    // Menus that a press may have opened are closed, so that none stays over into the next case.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->inherits("QMenu")) widget->close();
    }
    EXPECT_EQ(Selected(), c.after);
    // The state and the heads are checked apart: the background of a head must be marked exactly
    // when its index is in the selection.
    for (int index = 0; index < 3; ++index) {
      EXPECT_EQ(head(index).form().item_bg->is_selected(), c.after.contains(index)) << index;
    }
  }
}

TEST_F(HeadSelectionTest, TheDragStartsOnePixelBeyondTheStartDistanceAndCarriesTheIndex) {
  AddTracks(4);
  const int distance = QApplication::startDragDistance();
  SingerHeadItem& fourth = head(3);
  QTest::mousePress(&fourth, Qt::LeftButton, {}, kFree);
  // The distance itself is not enough: with a start distance of 10, a move of 10 px starts nothing
  // and one of 11 px starts the drag.
  QTest::mouseMove(&fourth, kFree + QPoint(distance, 0));
  EXPECT_TRUE(drags_.isEmpty());
  QTest::mouseMove(&fourth, kFree + QPoint(distance + 1, 0));
  ASSERT_EQ(drags_.size(), 1);
  // The data is the track's index as decimal text, counted from zero, so the fourth head carries
  // 3.
  const QList<std::pair<QString, QByteArray>> expected = {
      {QStringLiteral("application/x-Cantiva-trackindex"), QByteArray("3")}};
  EXPECT_EQ(drags_.at(0), expected);
  QTest::mouseRelease(&fourth, Qt::LeftButton, {}, kFree + QPoint(distance + 1, 0));
  EXPECT_EQ(Selected(), QList<int>{3});
}

TEST_F(HeadSelectionTest, APressWhilePlayingSelectsButNeverDrags) {
  AddTracks(2);
  control_.set_play(true);
  QTest::mousePress(&head(1), Qt::LeftButton, {}, kFree);
  QTest::mouseMove(&head(1), kFree + QPoint(60, 0));
  QTest::mouseRelease(&head(1), Qt::LeftButton, {}, kFree + QPoint(60, 0));
  control_.set_play(false);
  EXPECT_TRUE(drags_.isEmpty());
  EXPECT_EQ(Selected(), QList<int>{1});
}

TEST_F(HeadSelectionTest, SoloClearsMuteAndMuteClearsSolo) {
  AddTracks(2);
  const auto first = work().GetTrackByIndex(0);
  // The mute is set on the track directly, so the head is refreshed by hand before its buttons are
  // used.
  first->set_mute(true);
  head(0).RefreshSoloMute();
  QTest::mouseClick(head(0).form().solo_btn, Qt::LeftButton);
  EXPECT_TRUE(first->solo());
  EXPECT_FALSE(first->mute());
  EXPECT_TRUE(head(0).form().solo_btn->isChecked());
  EXPECT_FALSE(head(0).form().mute_btn->isChecked());
  // The other head shows itself silenced by the solo.
  EXPECT_TRUE(head(1).form().mute_btn->isChecked());
  EXPECT_FALSE(head(1).form().solo_btn->isChecked());

  QTest::mouseClick(head(0).form().mute_btn, Qt::LeftButton);
  EXPECT_TRUE(first->mute());
  EXPECT_FALSE(first->solo());
  EXPECT_FALSE(head(1).form().mute_btn->isChecked());
  // Each click is one step although it changes both flags, so a single undo brings back solo and
  // mute together: first solo on and mute off, then the mute set at the start.
  EXPECT_EQ(HistoryTexts(), (QStringList{"设置独奏或静音", "设置独奏或静音"}));
  Undo();
  EXPECT_TRUE(first->solo());
  EXPECT_FALSE(first->mute());
  Undo();
  EXPECT_TRUE(first->mute());
  EXPECT_FALSE(first->solo());
}

TEST_F(HeadSelectionTest, ASoloFromThePianoRollRunsTheHeadsSoloClick) {
  AddTracks(2);
  // No button is clicked here; the signal alone has to solo track 1 and leave the same single step
  // as a click would.
  emit state_->SoloChanged(work().GetTrackByIndex(1));
  EXPECT_FALSE(work().GetTrackByIndex(0)->solo());
  EXPECT_TRUE(work().GetTrackByIndex(1)->solo());
  EXPECT_EQ(HistoryTexts(), QStringList{"设置独奏或静音"});
}

TEST_F(HeadSelectionTest, TheStripTurnsGreyWhileTheTrackIsMuted) {
  AddTracks(1);
  QTest::mouseClick(head(0).form().mute_btn, Qt::LeftButton);
  EXPECT_TRUE(head(0).form().item_color_->styleSheet().contains(QStringLiteral("#9C9EA0")));
  Undo();
  EXPECT_TRUE(
      head(0).form().item_color_->styleSheet().contains(work().GetTrackByIndex(0)->color()));
}

TEST_F(HeadSelectionTest, TheNameTakesThirtyCharactersAndAnUnchangedOnePushesNothing) {
  AddTracks(1);
  const auto track = work().GetTrackByIndex(0);
  FocusClearLineEdit* title = head(0).form().title_edit;
  head(0).activateWindow();
  // A widget gets the keyboard focus only in an active window, so the test waits for the
  // activation before it checks hasFocus().
  ASSERT_TRUE(QTest::qWaitForWindowActive(&head(0)));
  title->setFocus();
  ASSERT_TRUE(title->hasFocus());
  QTest::keyClick(title, Qt::Key_Return);
  EXPECT_TRUE(HistoryTexts().isEmpty());

  title->setFocus();
  // Selecting the whole text makes the typing replace the old name. Of the 40 characters typed 30
  // stay in the edit, and Return commits those 30 as one step.
  title->selectAll();
  QTest::keyClicks(title, QString(40, QLatin1Char('x')));
  EXPECT_EQ(title->text().size(), 30);
  QTest::keyClick(title, Qt::Key_Return);
  EXPECT_FALSE(title->hasFocus());
  EXPECT_EQ(track->name(), QString(30, QLatin1Char('x')));
  EXPECT_EQ(index(), 1);
  Undo();
  EXPECT_EQ(title->text(), track->name());
  EXPECT_NE(track->name(), QString(30, QLatin1Char('x')));
}

TEST_F(HeadSelectionTest, ThePressOfAnotherWidgetLeavesTheNameAndCommitsIt) {
  AddTracks(1);
  FocusClearLineEdit* title = head(0).form().title_edit;
  head(0).activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&head(0)));
  title->setFocus();
  title->setText(QStringLiteral("主唱"));
  // The press lands on the bare background, not on another edit; that alone must take the focus
  // from the title and so commit its text.
  QTest::mousePress(&head(0), Qt::LeftButton, {}, kFree);
  QTest::mouseRelease(&head(0), Qt::LeftButton, {}, kFree);
  EXPECT_FALSE(title->hasFocus());
  EXPECT_EQ(work().GetTrackByIndex(0)->name(), QStringLiteral("主唱"));
}

TEST_F(HeadSelectionTest, OnlySingingAndAudioTracksGetAHead) {
  const auto sing = AddSingTrack(work());
  const auto audio = AddAudioTrack(work());
  OpenView();
  // Heads made without a parent belong to the caller, hence the unique_ptr. A null track yields no
  // head at all.
  std::unique_ptr<SingerHeadItem> sing_head(
      BaseTrackHeadWidgetFactory::create(sing, state_.get(), nullptr));
  std::unique_ptr<SingerHeadItem> audio_head(
      BaseTrackHeadWidgetFactory::create(audio, state_.get(), nullptr));
  ASSERT_TRUE(sing_head && audio_head);
  EXPECT_TRUE(sing_head->IsSingerTrack());
  EXPECT_TRUE(audio_head->IsAudioTrack());
  EXPECT_EQ(sing_head->size(), QSize(360, 76));
  EXPECT_EQ(BaseTrackHeadWidgetFactory::create(nullptr, state_.get(), nullptr), nullptr);
}

}  // namespace
}  // namespace cantiva::test
