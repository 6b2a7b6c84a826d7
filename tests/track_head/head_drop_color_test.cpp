/*
 * Sends drag, drop and right-click events to track heads and checks that a singer drop or a colour
 * choice either becomes one undoable step or leaves the tracks and the history alone. Singer tests
 * go through DropSinger(), which enters the head before dropping, and compare Snapshots of the
 * track taken before and after. Colour tests select tracks, open the menu with OpenColors() and
 * emit its signals in place of a user's click. The colour dialog is replaced through the seams, so
 * previews and the answer run inside the emit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "head_fixture.h"
#include "song_builder.h"
#include "view/common/menu/custom_color_action_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/singer/singer_drag_data.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/scene/track_state.h"

namespace cantiva::test {
namespace {

constexpr QPoint kOnHead{20, 30};

class HeadDropColorTest : public HeadTest {
 protected:
  // Drags the singer onto the head and drops it there; whether the head took the drop. Qt
  // hands the drop to the widget that accepted the drag's entry.
  bool DropSinger(SingerHeadItem& target, const QString& singer_id) {
    // The events only borrow the MIME data, so it has to outlive both sends.
    std::unique_ptr<QMimeData> mime(CreateSingerMimeData(singer_id));
    // Entry is expected to succeed even where the drop will be refused: the head accepts singer
    // data first and judges the singer only at the drop.
    EXPECT_TRUE(Enter(target, mime.get()));
    QDropEvent drop(QPointF(kOnHead), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    // Cleared by hand, so a true result can only come from the head's own handler.
    drop.setAccepted(false);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
  }

  // Call it once per test. It adds a track and opens the heads, and as OpenHeads() appends,
  // head(0) would still be the first track's head on a second call.
  void ExpectRefused(bool rap_track, const char* singer, const char* toast);

  static bool Enter(SingerHeadItem& target, QMimeData* mime) {
    QDragEnterEvent enter(kOnHead, Qt::CopyAction, mime, Qt::LeftButton, {});
    enter.setAccepted(false);
    QApplication::sendEvent(&target, &enter);
    return enter.isAccepted();
  }

  // Holds the three values a singer replacement may write. They are copied out of the track, so a
  // later change to it does not alter an earlier snapshot.
  struct Snapshot {
    QString singer;
    QString name;
    QString color;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Of(const std::shared_ptr<SingTrack>& track) const {
    return {track->singer_id(), track->name(), track->color()};
  }

  // The colour part of the head's context menu.
  CustomColorActionWidget* OpenColors(SingerHeadItem& target) {
    // Menus closed earlier may still be waiting for deleteLater(). They are destroyed here first,
    // or findChild() could return the old menu instead of the one about to open. Widgets from a
    // previous call must therefore not be used after this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mousePress(&target, Qt::RightButton, {}, kOnHead);
    QTest::mouseRelease(&target, Qt::RightButton, {}, kOnHead);
    auto* menu = target.findChild<CvMenu*>();
    return menu ? menu->findChild<CustomColorActionWidget*>() : nullptr;
  }

  // Colours of the whole song in track order, selected or not, so a write to the wrong track shows
  // up too.
  QStringList Colors() {
    QStringList colors;
    for (int index = 0; index < work().TrackSize(); ++index) {
      colors.append(work().GetTrackByIndex(index)->color());
    }
    return colors;
  }
};

// One refused drop on a fresh toast: the drop shows the toast and changes nothing.
void HeadDropColorTest::ExpectRefused(bool rap_track, const char* singer, const char* toast) {
  // The track starts with a singer that suits its kind, so the refusal is down to the dropped
  // singer alone.
  const auto track = AddSingTrack(work(), rap_track ? TrackState::kDefaultRapSingerId : kAnn);
  track->set_rap_track(rap_track);
  OpenHeads();
  const Snapshot before = Of(track);
  EXPECT_FALSE(DropSinger(head(0), QString::fromLatin1(singer)));
  EXPECT_EQ(ToastText(), QString::fromUtf8(toast));
  EXPECT_EQ(ToastLevel(), 0);
  EXPECT_EQ(Of(track), before);
  // The drag entry switched the picture to the replace overlay; a refused drop has to bring the
  // avatar back.
  EXPECT_EQ(head(0).form().item_head_->type(), SingerHeadLabel::kAvatar);
  EXPECT_TRUE(HistoryTexts().isEmpty());
}

TEST_F(HeadDropColorTest, ARapOnlySingerOnAMelodyTrackIsRefused) {
  ExpectRefused(false, kRapOnly, "该歌手暂不支持旋律演唱");
}

TEST_F(HeadDropColorTest, AMelodyOnlySingerOnARapTrackIsRefused) {
  ExpectRefused(true, kSingOnly, "该歌手暂不支持rap演唱");
}

TEST_F(HeadDropColorTest, TheOwnSingerAnUnknownIdAndAnAudioHeadChangeNothing) {
  const auto track = AddSingTrack(work(), kAnn);
  AddAudioTrack(work());
  OpenHeads();
  const Snapshot before = Of(track);
  // None of these three is a refusal for what a singer can perform, so they end without a toast,
  // unlike ExpectRefused().
  EXPECT_FALSE(DropSinger(head(0), QString::fromLatin1(kAnn)));
  EXPECT_FALSE(DropSinger(head(0), QStringLiteral("nobody")));
  EXPECT_FALSE(DropSinger(head(1), QString::fromLatin1(kBea)));
  EXPECT_EQ(Of(track), before);
  EXPECT_TRUE(HistoryTexts().isEmpty());
  EXPECT_TRUE(ToastText().isEmpty());
}

TEST_F(HeadDropColorTest, ReplacingTheSingerRenamesTheTrackAsOneStep) {
  const auto track = AddSingTrack(work(), kAnn);
  track->set_name(QStringLiteral("Ann 2"));
  const QString old_color = track->color();
  // If the colours were equal, the undo check below could not tell whether the colour was
  // restored.
  ASSERT_NE(old_color, QString::fromLatin1(kBeaColor));
  OpenHeads();
  EXPECT_TRUE(DropSinger(head(0), QString::fromLatin1(kBea)));
  EXPECT_EQ(HistoryTexts(), QStringList{"替换轨道歌手"});
  // Only the singer's part of the name is swapped: "Ann 2" becomes "Bea 2" and keeps its number.
  EXPECT_EQ(Of(track), (Snapshot{kBea, QStringLiteral("Bea 2"), kBeaColor}));
  EXPECT_EQ(head(0).form().title_edit->text(), QStringLiteral("Bea 2"));
  // The colour the new singer brought is part of the step.
  Undo();
  EXPECT_EQ(Of(track), (Snapshot{kAnn, QStringLiteral("Ann 2"), old_color}));
  Redo();
  EXPECT_EQ(Of(track), (Snapshot{kBea, QStringLiteral("Bea 2"), kBeaColor}));
}

TEST_F(HeadDropColorTest, ASingerWithoutANameLeavesTheTrackNameAsItIs) {
  singers_.AddSinger(Singer(QStringLiteral("nameless"), QString(), true, false));
  const auto track = AddSingTrack(work(), QStringLiteral("nameless"));
  track->set_name(QStringLiteral("Lead 2"));
  OpenHeads();
  EXPECT_TRUE(DropSinger(head(0), QString::fromLatin1(kAnn)));
  EXPECT_EQ(track->singer_id(), QString::fromLatin1(kAnn));
  // The outgoing singer has no name to look for in "Lead 2", so the singer changes and the name
  // stays.
  EXPECT_EQ(track->name(), QStringLiteral("Lead 2"));
}

TEST_F(HeadDropColorTest, ADraggedSingerShowsTheReplaceOverlayOnSingingHeadsOnly) {
  AddSingTrack(work(), kAnn);
  AddAudioTrack(work());
  OpenHeads();
  std::unique_ptr<QMimeData> mime(CreateSingerMimeData(QString::fromLatin1(kBea)));
  // The audio head accepts the entry as well, so acceptance says nothing about the overlay; only
  // the picture type tells the two heads apart.
  EXPECT_TRUE(Enter(head(1), mime.get()));
  EXPECT_EQ(head(1).form().item_head_->type(), SingerHeadLabel::kAvatar);
  EXPECT_TRUE(Enter(head(0), mime.get()));
  EXPECT_EQ(head(0).form().item_head_->type(), SingerHeadLabel::kSwitchSinger);
  QDragLeaveEvent leave;
  QApplication::sendEvent(&head(0), &leave);
  EXPECT_EQ(head(0).form().item_head_->type(), SingerHeadLabel::kAvatar);
}

TEST_F(HeadDropColorTest, APaletteColourIsOneStepOverTheSelectedTracksThatDiffer) {
  for (int i = 0; i < 3; ++i) AddSingTrack(work());
  work().GetTrackByIndex(0)->set_color(QStringLiteral("#111111"));
  work().GetTrackByIndex(1)->set_color(QStringLiteral("#111111"));
  work().GetTrackByIndex(2)->set_color(QStringLiteral("#333333"));
  OpenHeads();
  state_->AddSelectedTrack(0);
  state_->AddSelectedTrack(1);
  CustomColorActionWidget* colors = OpenColors(head(1));
  ASSERT_NE(colors, nullptr);
  // Both selected tracks already have this colour, so nothing differs and no empty step may appear
  // in the history.
  emit colors->changeColor(QStringLiteral("#111111"));
  EXPECT_TRUE(HistoryTexts().isEmpty());

  colors = OpenColors(head(1));
  ASSERT_NE(colors, nullptr);
  emit colors->changeColor(QStringLiteral("#222222"));
  EXPECT_EQ(HistoryTexts(), QStringList{"设置轨道颜色"});
  EXPECT_EQ(Colors(), (QStringList{"#222222", "#222222", "#333333"}));
  // One child for each selected track that changed. It also shows that the right press on head(1),
  // already selected, kept track 0 in the selection.
  EXPECT_EQ(stack().command(0)->childCount(), 2);
  Undo();
  EXPECT_EQ(Colors(), (QStringList{"#111111", "#111111", "#333333"}));
}

TEST_F(HeadDropColorTest, TheColourDialogPreviewsAndItsOkUndoesToTheColoursBeforeIt) {
  for (int i = 0; i < 2; ++i) AddSingTrack(work());
  work().GetTrackByIndex(0)->set_color(QStringLiteral("#111111"));
  work().GetTrackByIndex(1)->set_color(QStringLiteral("#555555"));
  OpenHeads();
  state_->AddSelectedTrack(0);
  state_->AddSelectedTrack(1);
  QStringList previewed;
  // Replaces the fixture's dialog to look at the tracks between two previews. It captures locals
  // by reference, so it must not run after this test body ends.
  seams_.run_color_dialog = [&](const QColor& initial,
                                const TrackHeadSeams::ColorPreview& preview) {
    // The dialog starts from the colour of the head that was clicked, track 1, not from the first
    // selected track.
    EXPECT_EQ(initial, QColor(QStringLiteral("#555555")));
    preview(QColor(QStringLiteral("#abcdef")));
    previewed = Colors();
    preview(QColor(QStringLiteral("#123456")));
    return std::optional<QColor>(QColor(QStringLiteral("#123456")));
  };
  CustomColorActionWidget* colors = OpenColors(head(1));
  ASSERT_NE(colors, nullptr);
  emit colors->clickMore();
  EXPECT_EQ(previewed, (QStringList{"#abcdef", "#abcdef"}));
  EXPECT_EQ(HistoryTexts(), QStringList{"设置轨道颜色"});
  EXPECT_EQ(Colors(), (QStringList{"#123456", "#123456"}));
  EXPECT_TRUE(session_.unsaved());
  Undo();
  // Previews write to the tracks directly, so the step has to remember the colours from before the
  // first one. Taking them at OK would make undo return to a previewed colour.
  EXPECT_EQ(Colors(), (QStringList{"#111111", "#555555"}));
}

TEST_F(HeadDropColorTest, CancelLeavesEveryTrackItsOwnColourAndNoStep) {
  for (int i = 0; i < 2; ++i) AddSingTrack(work());
  work().GetTrackByIndex(0)->set_color(QStringLiteral("#111111"));
  work().GetTrackByIndex(1)->set_color(QStringLiteral("#555555"));
  OpenHeads();
  state_->AddSelectedTrack(0);
  state_->AddSelectedTrack(1);
  // The fixture's dialog previews this colour and then answers Cancel.
  dialog_colors = {QColor(QStringLiteral("#abcdef"))};
  dialog_ok = false;
  // Setting up the song counts as editing, so the saved mark comes after it; unsaved() can then
  // only report what the menu and dialog do.
  session_.MarkSaved();
  CustomColorActionWidget* colors = OpenColors(head(0));
  ASSERT_NE(colors, nullptr);
  emit colors->clickMore();
  // Each track gets its own colour back, not one shared initial colour.
  EXPECT_EQ(Colors(), (QStringList{"#111111", "#555555"}));
  EXPECT_TRUE(HistoryTexts().isEmpty());
  // The preview was the only write: closing now asks nothing.
  EXPECT_FALSE(session_.unsaved());
}

}  // namespace
}  // namespace cantiva::test
