/*
 * Checks the heads column of the track page: row layout, reordering by drop, the right-click menu,
 * selection, scrolling and focus. A typical test opens the page on three tracks named A, B and C,
 * sends events or a dropped payload to the list, then compares track names, row rectangles and the
 * undo index. Heads sit one row below their track index, because row 0 holds the lane headers, and
 * a filler row closes the list. Tracks put straight into the song must be there before the page
 * opens, since opening rebuilds the heads from it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "models/local/setting_keys.h"
#include "page_fixture.h"
#include "song_builder.h"
#include "view/canvas/base_scrollbar.h"
#include "view/canvas/scale_y_axes.h"
#include "view/track/head/control_area.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/track/track_reorder.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/track_index_cmd.h"

namespace cantiva::test {
namespace {

// Height in pixels of a track row and of the filler row.
constexpr int kRow = 76;
// A release that should show no menu costs this whole wait.
constexpr int kMenuWaitMs = 300;

class TrackHeadsListTest : public TrackPageTest {
 protected:
  void OpenThree() {
    for (const char* name : {"A", "B", "C"})
      AddSingTrack(work())->set_name(QString::fromLatin1(name));
    OpenPage();
  }

  static std::unique_ptr<QMimeData> Payload(const QByteArray& text) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kTrackIndexMime), text);
    return data;
  }

  // A point on a track's head: |dy| pixels below its half height.
  QPoint OnHead(int track_index, int dy) const {
    // Works from top and height because QRect::center() rounds down: a head 76 high has its centre
    // at top + 37, while this gives top + 38, the boundary that dy = 0 is meant to hit.
    const QRect head = HeadRect(track_index);
    return QPoint(head.center().x(), head.top() + head.height() / 2 + dy);
  }

  // Each row's top and height, and whether every head sits level with its track's row.
  void ExpectRowsLevel() {
    // The two extra rows are the lane headers at the start and the filler at the end. A mismatch
    // leaves this helper early, before rows are looked up by index.
    ASSERT_EQ(list().count(), work().TrackSize() + 2);
    const int lanes = static_cast<int>(page_state().scale_y()->control_area_height());
    EXPECT_EQ(list().visualItemRect(list().item(0)).height(), lanes);
    for (int index = 0; index < work().TrackSize(); ++index) {
      SCOPED_TRACE(index);
      const QRect row = list().visualItemRect(list().item(index + 1));
      EXPECT_EQ(row.height(), kRow);
      // With lanes 100 high, track 2 would start at 100 + 2 * 76 = 252.
      EXPECT_EQ(row.top(), lanes + index * kRow);
      EXPECT_EQ(list().HeadAt(index + 1)->track(), work().GetTrackByIndex(index));
    }
    EXPECT_EQ(list().visualItemRect(list().item(list().count() - 1)).height(), kRow);
  }

  // A right release at a y of the list's viewport; whether a menu showed (closed again).
  bool RightReleaseShowsMenu(double y, QStringList* entries = nullptr,
                             bool* paste_enabled = nullptr) {
    // The event is built by hand because QTest's mouse calls take whole pixels, and the menu test
    // needs fractions such as 30.4.
    QPointF at(100, y);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list().viewport()->mapToGlobal(at),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &release);
    QMenu* menu = ShownMenu(kMenuWaitMs);
    // The out parameters keep their old values when no menu shows.
    if (!menu) return false;
    if (entries) *entries = Entries(*menu);
    // Reads the last entry, which is the paste entry in this menu.
    if (paste_enabled) *paste_enabled = menu->actions().last()->isEnabled();
    menu->close();
    QApplication::processEvents();
    return true;
  }
};

TEST_F(TrackHeadsListTest, HeadRowsStayLevelWithTrackRowsThroughInsertsRemovalsAndMoves) {
  OpenThree();
  ExpectRowsLevel();
  page_state().AddNewAudioTrack();
  ExpectRowsLevel();
  Undo();
  ExpectRowsLevel();
  // Kept for an address comparison and not dereferenced, as the move may have deleted the head.
  SingerHeadItem* before = list().HeadAt(1);
  auto* move = new TrackIndexCmd();
  move->SetBefore(0);
  move->SetAfter(2);
  Push(move);
  EXPECT_EQ(TrackNames(), QStringList({"B", "C", "A"}));
  ExpectRowsLevel();
  // Track A went from index 0 to 2, so its head is now in row 3, and it is another widget than the
  // one that stood in row 1.
  EXPECT_NE(list().HeadAt(3), before);
}

TEST_F(TrackHeadsListTest, RowZeroHoldsTheLaneHeadersAndFollowsTheLaneArea) {
  // Written before the page opens, because the toggle takes its starting state from the setting.
  WriteSetting(settings::kPreferencesControlArea, true);
  OpenThree();
  ASSERT_NE(list().control_area(), nullptr);
  EXPECT_EQ(list().itemWidget(list().item(0)), list().control_area());
  EXPECT_GT(page_state().scale_y()->control_area_height(), 0);
  ExpectRowsLevel();
  QTest::mouseClick(strip().control_area_button(), Qt::LeftButton);
  // Moves the test clock on instead of waiting in real time; by then the lane height has to be 0.
  clock_.Advance(200);
  QApplication::processEvents();
  ASSERT_EQ(page_state().scale_y()->control_area_height(), 0);
  EXPECT_EQ(list().visualItemRect(list().item(0)).height(), 0);
  // With no lane height left, the first track row has to start at y = 0.
  ExpectRowsLevel();
}

TEST_F(TrackHeadsListTest, ADropMovesTheTrackAboveOrBelowTheHeadUnderIt) {
  // A drop in the upper half of a head puts the track above it, one in the lower half below it,
  // and dy = 0 counts as the lower half. Dragging A onto C gives B, A, C at dy = -1 but B, C, A at
  // dy = 1. Dropping B below A or above C leaves it where it was, so those two cases expect the
  // old order.
  const struct {
    int source;
    int target;
    int dy;
    QStringList order;
  } cases[] = {
      {0, 2, 1, {"B", "C", "A"}}, {0, 2, -1, {"B", "A", "C"}}, {2, 0, -1, {"C", "A", "B"}},
      {2, 0, 1, {"A", "C", "B"}}, {1, 0, 1, {"A", "B", "C"}},  {1, 2, -1, {"A", "B", "C"}},
      {0, 2, 0, {"B", "C", "A"}}, {2, 0, 0, {"A", "C", "B"}},
  };
  OpenThree();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " on " << c.target << " at " << c.dy);
    const int steps = index();
    DropAt(*Payload(QByteArray::number(c.source)), OnHead(c.target, c.dy));
    EXPECT_EQ(TrackNames(), c.order);
    const bool moved = c.order != QStringList({"A", "B", "C"});
    // A drop that leaves the order as it was must not add an undo step.
    EXPECT_EQ(index(), steps + (moved ? 1 : 0));
    if (moved) {
      // The payload index also picks the letter, so source 0 is A; in the order B, C, A the
      // selection must then be index 2, the track's new place.
      const QString dragged = QStringLiteral("ABC").mid(c.source, 1);
      EXPECT_EQ(page_state().selected_tracks(),
                QList<int>{static_cast<int>(c.order.indexOf(dragged))});
      // Puts the order back to A, B, C, which the next case starts from.
      Undo();
      // The heads take their new places at the list's next layout.
      QApplication::processEvents();
    }
    EXPECT_EQ(TrackNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(list().getDragResetIndex(), -1);
  }
}

TEST_F(TrackHeadsListTest, AHeadDraggedOntoAnotherMovesItsTrack) {
  OpenThree();
  // Set ahead of the mouse move, because the drag starts there and drops its data at this point.
  drop_point = OnHead(2, 1);
  SingerHeadItem* first = list().HeadAt(1);
  const QPoint from(10, 66);
  QTest::mousePress(first, Qt::LeftButton, {}, from);
  // One pixel past Qt's drag threshold, so the move counts as a drag and not as a shaky click.
  QTest::mouseMove(first, from + QPoint(QApplication::startDragDistance() + 1, 0));
  QTest::mouseRelease(first, Qt::LeftButton, {}, from);
  EXPECT_EQ(TrackNames(), QStringList({"B", "C", "A"}));
  EXPECT_EQ(page_state().selected_tracks(), QList<int>{2});
}

// Another program's drag, or one naming a track that no longer exists, moves nothing.
TEST_F(TrackHeadsListTest, ADropWhosePayloadNamesNoTrackChangesNothing) {
  OpenThree();
  // With three tracks, 3 is one past the last index and -1 lies below the first. The others are
  // not plain decimal integers; 0x1 would name track 1 if the parser took hexadecimal.
  for (const QByteArray& payload : {QByteArray("3"), QByteArray("-1"), QByteArray("x"),
                                    QByteArray("1.5"), QByteArray("0x1"), QByteArray()}) {
    SCOPED_TRACE(payload.toStdString());
    DropAt(*Payload(payload), OnHead(1, 1));
    EXPECT_EQ(TrackNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(index(), 0);
  }
}

TEST_F(TrackHeadsListTest, ADropOnTheLaneOrFillerRowDoesNothing) {
  OpenThree();
  const QRect lanes = list().visualItemRect(list().item(0));
  const QRect filler = list().visualItemRect(list().item(list().count() - 1));
  for (const QPoint at : {lanes.center(), filler.center()}) {
    // The payload names a real track, so the row under the pointer is the sole reason for nothing
    // to move.
    DropAt(*Payload("0"), at);
    EXPECT_EQ(list().getDragResetIndex(), -1);
    EXPECT_EQ(TrackNames(), QStringList({"A", "B", "C"}));
  }
  EXPECT_EQ(index(), 0);
}

TEST_F(TrackHeadsListTest, TheEmptyAreaMenuShowsBelowTheTopOnlyAndPastesCopiedTracks) {
  OpenThree();
  // The limit lies between 30.4 and 30.6, which fits rounding to 30 and 31. Cutting off the
  // fraction would turn both into 30 and make the two releases behave alike.
  EXPECT_FALSE(RightReleaseShowsMenu(30.4));
  QStringList entries;
  // Starts as true so that the false expected below must have come from the menu.
  bool paste_enabled = true;
  CvClipBoard::instance()->set_clip_type(CvClipBoard::kClipPatterns);
  ASSERT_TRUE(RightReleaseShowsMenu(30.6, &entries, &paste_enabled));
  EXPECT_EQ(entries, QStringList({"新建演唱轨", "新建音频轨", "新建说唱轨", "粘贴"}));
  EXPECT_FALSE(paste_enabled);
  CvClipBoard::instance()->set_clip_type(CvClipBoard::kClipTracks);
  ASSERT_TRUE(RightReleaseShowsMenu(31, nullptr, &paste_enabled));
  EXPECT_TRUE(paste_enabled);
  // The clipboard is a singleton, so its type is put back for the tests that follow.
  CvClipBoard::instance()->set_clip_type(CvClipBoard::kClipNone);
}

TEST_F(TrackHeadsListTest, APressOnEmptySpaceClearsTheTrackSelection) {
  OpenThree();
  page_state().AddSelectedTrack(1);
  // Created after the selection is made, so it counts the clearing alone.
  QSignalSpy changed(&page_state(), &TrackState::SnSelectedTrackIndexChanged);
  const QRect filler = list().visualItemRect(list().item(list().count() - 1));
  QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, filler.center());
  EXPECT_EQ(page_state().SelectedTrackCount(), 0);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(TrackHeadsListTest, TheWheelOverTheHeadsScrollsTheViewAndTheHeadsFollow) {
  // Twelve rows of 76 need 912 pixels, more than the page's 600, so there is something to scroll.
  for (int i = 0; i < 12; ++i) AddSingTrack(work());
  OpenPage();
  const QPointF at(100, 200);
  // An angle delta of -120 is one wheel notch downwards. The event goes to the heads, yet the
  // view's scroll bar is read first, as the heads take their position from it.
  QWheelEvent wheel(at, list().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list().viewport(), &wheel);
  const int scrolled = page_->track_widget()->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(list().verticalScrollBar()->value(), scrolled);
}

TEST_F(TrackHeadsListTest, FocusInTheHeadsPointsTheClipboardAtTracks) {
  OpenThree();
  list().setFocus();
  // Focus can arrive later than the call, so the clipboard is read after it has been confirmed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list().hasFocus(); }, 1000));
  EXPECT_EQ(CvClipBoard::instance()->focus_type(), CvClipBoard::kFocusTrackHeads);
  list().clearFocus();
  EXPECT_EQ(CvClipBoard::instance()->focus_type(), CvClipBoard::kFocusNone);
}

}  // namespace
}  // namespace cantiva::test
