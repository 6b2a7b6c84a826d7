/*
 * Tests the marks lane: how flags are laid out, dragging, the popup that renames or removes a
 * mark, the delete menu and the ways to insert one. The fixture puts two marks straight into the
 * song before the view opens, so they add no undo steps and index() counts what a test's own
 * gestures pushed. Most tests act through the lane or popup and then compare Marks(), a list of
 * "tick:name" texts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lanes_fixture.h"
#include "view/track/head/lane_headers.h"
#include "view/track/lanes/mark_area_op.h"
#include "view/track/lanes/mark_widget.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

class MarkLaneTest : public LanesTest {
 protected:
  MarkLaneTest() {
    work().AddMark(0, QStringLiteral("前奏"));
    work().AddMark(2 * kBar, QStringLiteral("主歌"));
  }
  MarkWidget& popup() const { return *lanes().mark_op()->mark_widget(); }
  // Replaces the whole name. insert() still obeys the entry's limits, so the text afterwards may
  // differ from what was passed.
  void TypeName(const QString& name) const {
    auto* entry = popup().findChild<QLineEdit*>("mark_text");
    // Chinese text comes through the input method, not as key presses.
    entry->selectAll();
    entry->insert(name);
  }
  // This overload would hide the fixture's Press() for points, so the using declaration below
  // brings that one back.
  void Press(const char* button) const {
    QTest::mouseClick(popup().findChild<QPushButton*>(button), Qt::LeftButton);
  }
  using LanesTest::Press;
  // A point on the flag of the mark at |tick|.
  QPoint Flag(int tick) const { return At(Lane::kMark, tick, 10); }
};

TEST_F(MarkLaneTest, FlagsAre48PxWideAndAMarkTooCloseToTheNextIsNotShown) {
  work().AddMark(2 * kBar + 100, QStringLiteral("副歌"));
  OpenLanes();
  const QList<QRect>& flags = lane(Lane::kMark).item_rects();
  // The mark at 2 * kBar is 10 px before the next: too close for its name.
  ASSERT_EQ(flags.size(), 2);
  EXPECT_EQ(flags[0], QRect(0, 2, 48, 32));
  // The second flag belongs to tick 3940, which lies at 394 px.
  EXPECT_EQ(flags[1].left(), 2 * kBar / 10 + 10);
  // Scene x 389 lies past the hidden mark's tick but short of the next flag, so no flag is hit.
  EXPECT_FALSE(RightClickOpensMenu(At(Lane::kMark, 2 * kBar, 5)));
  EXPECT_EQ(Marks().size(), 3);
}

TEST_F(MarkLaneTest, MarksMoveWithoutSnappingAndNotOntoAnotherMark) {
  OpenLanes();
  // Both points carry the same 10 px offset, so the mark shifts by exactly 370 ticks, from 3840 to
  // 4210.
  Drag(Flag(2 * kBar), At(Lane::kMark, 2 * kBar + 370, 10));
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "4210:主歌"}));
  Drag(Flag(2 * kBar + 370), Flag(0));
  EXPECT_EQ(TakeToast(), QStringLiteral("相同位置已存在标记"));
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "4210:主歌"}));
  // Still one step: the refused drop pushed nothing.
  EXPECT_EQ(index(), 1);
}

TEST_F(MarkLaneTest, AClickTogglesThePopupWhichRenamesOrRemovesItsMark) {
  OpenLanes();
  Click(Flag(2 * kBar));
  ASSERT_TRUE(popup().isVisible());
  EXPECT_EQ(popup().text(), QStringLiteral("主歌"));
  Click(Flag(2 * kBar));
  EXPECT_FALSE(popup().isVisible());

  Click(Flag(2 * kBar));
  TypeName(QStringLiteral("副歌"));
  Press("confirm_button");
  EXPECT_FALSE(popup().isVisible());
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "3840:副歌"}));
  EXPECT_EQ(index(), 1);

  Click(Flag(2 * kBar));
  // This button removes the mark; it does not merely dismiss the popup.
  Press("cancel_button");
  EXPECT_EQ(Marks(), QStringList({"0:前奏"}));
  EXPECT_EQ(index(), 2);
  Undo();
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "3840:副歌"}));
}

TEST_F(MarkLaneTest, ALongNameSurvivesAnUntouchedConfirmAndTypingStaysWithinFourCharacters) {
  work().ModifyMark(1, QStringLiteral("Chorus 2"));
  OpenLanes();
  Click(Flag(2 * kBar));
  EXPECT_EQ(popup().text(), QStringLiteral("Chorus 2"));
  Press("confirm_button");
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "3840:Chorus 2"}));

  auto* entry = popup().findChild<QLineEdit*>("mark_text");
  const struct {
    int tick;
    const char* typed;
    // Eight characters over the long name are refused and the old text stays, three are taken, and
    // six over a two-character name are cut to the first four.
    const char* shown;
  } cases[] = {{2 * kBar, "Verse 12", "Chorus 2"},
               {2 * kBar, "Bri", "Bri"},
               {0, "副歌部分结尾", "副歌部分"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Click(Flag(c.tick));
    TypeName(QString::fromUtf8(c.typed));
    EXPECT_EQ(popup().text(), QString::fromUtf8(c.shown));
    // Closes the popup without confirming, so the typed text is dropped. That is why "Chorus 2" is
    // back after "Bri".
    Click(Flag(c.tick));
  }
  // Deleting from a long name keeps what is left.
  Click(Flag(2 * kBar));
  entry->end(false);
  entry->backspace();
  EXPECT_EQ(popup().text(), QStringLiteral("Chorus "));
  // Shrinking from eight to seven characters was allowed, but growing again is not while the text
  // is over four.
  entry->insert(QStringLiteral("X"));
  EXPECT_EQ(popup().text(), QStringLiteral("Chorus "));
}

TEST_F(MarkLaneTest, ThePopupActsOnItsOwnMarkAfterAnInsertBeforeIt) {
  OpenLanes();
  Click(Flag(2 * kBar));
  // The new mark lands at 1920 and pushes the popup's mark from second to third in the list, so a
  // remembered index would rename the wrong one.
  control_.Seek(kBar);
  emit state_->SnInsertMark(QString());
  ASSERT_EQ(Marks(), QStringList({"0:前奏", "1920:未命名", "3840:主歌"}));
  TypeName(QStringLiteral("尾声"));
  Press("confirm_button");
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "1920:未命名", "3840:尾声"}));
}

TEST_F(MarkLaneTest, ThePopupOfAMarkThatIsGoneChangesNothing) {
  OpenLanes();
  Click(Flag(2 * kBar));
  PickInNextMenu(QStringLiteral("删除标记"));
  Click(Flag(2 * kBar), Qt::RightButton);
  ASSERT_EQ(Marks(), QStringList({"0:前奏"}));
  // The menu's removal has its own step; comparing with this value shows that the button adds
  // none.
  const int pushed = index();
  Press("cancel_button");
  EXPECT_FALSE(popup().isVisible());
  EXPECT_EQ(Marks(), QStringList({"0:前奏"}));
  EXPECT_EQ(index(), pushed);
}

TEST_F(MarkLaneTest, TheDeleteMenuRemovesAMarkAsOneUndoStep) {
  OpenLanes();
  PickInNextMenu(QStringLiteral("删除标记"));
  Click(Flag(0), Qt::RightButton);
  EXPECT_EQ(Marks(), QStringList({"3840:主歌"}));
  Undo();
  EXPECT_EQ(Marks(), QStringList({"0:前奏", "3840:主歌"}));
}

TEST_F(MarkLaneTest, InsertsAddUnnamedMarksAtThePlayPositionAndNamedOnesAtTheStart) {
  // Frees tick 0 for the named insert further down.
  work().RemoveMark(0);
  OpenLanes();
  // The insert lands at 960, so the play position is snapped here, unlike a dragged mark.
  control_.Seek(1000);
  QTest::mouseClick(column_->Header(Lane::kMark)->add_btn(), Qt::LeftButton);
  EXPECT_EQ(Marks(), QStringList({"960:未命名", "3840:主歌"}));
  QTest::mouseClick(column_->Header(Lane::kMark)->add_btn(), Qt::LeftButton);
  EXPECT_EQ(TakeToast(), QStringLiteral("相同位置已存在标记"));
  emit state_->SnInsertMark(QStringLiteral("前奏部分"));
  EXPECT_EQ(Marks(), QStringList({"0:前奏部分", "960:未命名", "3840:主歌"}));
  emit state_->SnInsertMark(QStringLiteral("前奏部分"));
  EXPECT_EQ(Marks().size(), 3);
  // The two successful inserts pushed a step each; the two refused ones did not.
  EXPECT_EQ(index(), 2);
  // Tick 5860 under the pointer becomes 5760.
  DoubleClick(At(Lane::kMark, 3 * kBar + 100, 0));
  EXPECT_EQ(Marks().last(), QStringLiteral("5760:未命名"));
}

}  // namespace
}  // namespace cantiva::test
