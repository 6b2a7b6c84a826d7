/*
 * Drives the tempo, time signature and key lanes with simulated mouse events and compares whole
 * lanes as lists of "position:value" texts. Entries are added by header buttons or double clicks,
 * changed through their label, deleted by a right click and moved by dragging; a refused insert or
 * drop shows a toast and leaves the list and the undo index alone. Positions are ticks for tempos
 * and zero-based bar numbers for signatures and keys, with 1920 ticks to a 4/4 bar.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lanes_fixture.h"
#include "modal_answerer.h"
#include "models/local/setting_keys.h"
#include "view/canvas/control_modifier.h"
#include "view/common/menu/picker_menus.h"
#include "view/track/head/lane_headers.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

class SongLanesTest : public LanesTest {
 protected:
  // A second tempo, time signature and key at bar 4.
  void AddSecondEntries() {
    // These go straight to the work, not through the undo stack, so tests that start here still
    // begin at index 0. Bar 4 starts at tick 7680, as the bars before it are in 4/4; from there on
    // a bar has 3 * 480 = 1440 ticks.
    work().AddTempo(4 * kBar, 90.0f);
    work().AddBeat(4, 3, 4);
    work().AddTone(4, QStringLiteral("A小调"));
  }
  QStringList List(Lane which) {
    switch (which) {
      case Lane::kTempo:
        return Tempos();
      case Lane::kBeat:
        return Beats();
      case Lane::kTone:
        return Tones();
      case Lane::kMark:
        return Marks();
    }
    return {};
  }
  void ClickAdd(Lane which) const {
    QTest::mouseClick(column_->Header(which)->add_btn(), Qt::LeftButton);
  }
  void SeekTo(int tick) {
    control_.Seek(tick);
    // Later expectations are worked out from this tick. ASSERT_EQ returns from the enclosing
    // function, so a helper using it must return void.
    ASSERT_EQ(control_.cur_play_tick(), tick);
  }
  // Qt sets this attribute in setCursor and clears it in unsetCursor, so false means that the
  // viewport has no cursor of its own, whatever shape it inherits.
  bool CursorSet() const { return viewport()->testAttribute(Qt::WA_SetCursor); }

  static constexpr Lane kSegmentLanes[] = {Lane::kTempo, Lane::kBeat, Lane::kTone};
};

TEST_F(SongLanesTest, TheShownLanesStackFromTheTopAndSetTheAreaHeight) {
  // An open area is 2 px plus 32 px for each shown lane: 2 + 4 * 32 = 130, or 98 with three. The
  // mark lane lies above the tempo lane, so hiding it moves tempo from 34 up to 2, while hiding
  // the key lane doesn't. Closed, the area has height 0 but the tempo lane keeps its place.
  const struct {
    const char* name;
    bool open;
    bool mark;
    bool tone;
    int height;
    int tempo_top;
  } cases[] = {{"all four", true, true, true, 130, 34},
               {"no mark lane", true, false, true, 98, 2},
               {"no key lane", true, true, false, 98, 34},
               {"closed", false, true, true, 0, 34}};
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSetting(settings::kPreferencesControlArea, c.open);
    WriteSetting(settings::kPreferencesMarkTrack, c.mark);
    WriteSetting(settings::kPreferencesToneTrack, c.tone);
    emit state_->SnControlAreaTypeChanged();
    EXPECT_EQ(ControlAreaUtils::GetControlAreaHeight(false), c.height);
    EXPECT_EQ(lane(Lane::kTempo).top(), c.tempo_top);
    EXPECT_EQ(lane(Lane::kTempo).bottom(), c.tempo_top + 32);
  }
  for (const Lane which : kLanes) WriteSetting(ControlAreaUtils::LaneKey(which), false);
  // The last case left the area closed, so the argument true gives the height without regard to
  // that setting. With no lane shown, just the 2 px remain.
  EXPECT_EQ(ControlAreaUtils::GetControlAreaHeight(true), 2);
}

TEST_F(SongLanesTest, TheMoveHintShowsTheTimeWithinTheHourAndTheBarAndBeat) {
  // Bars count from 1 and beats from 0, so tick 1920 is bar 2, beat 0, at 1920 / 960 = 2 s. Tick
  // 8740 is at 9.104 s and lies 1060 ticks into bar 5, where 1060 / 480 rounds down to beat 2.
  // Whole hours are dropped.
  const struct {
    int tick;
    const char* hint;
  } cases[] = {{1920, "00:02:000\n2 | 0"},
               // 3 723.5 s at 960 ticks a second: an hour, two minutes and 3.5 s.
               {3574560, "02:03:500\n1862 | 3"},
               // Bar 5 starts at tick 7680; its third beat at 8640.
               {8640 + 100, "00:09:104\n5 | 2"}};
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(lanes().GetMoveHint(c.tick), QString::fromUtf8(c.hint));
  }
}

TEST_F(SongLanesTest, ANewTempoSnapsToTheBeatUnlessControlIsHeldOrSnappingIsOff) {
  const struct {
    const char* name;
    bool snapping;
    bool control;
    const char* added;
  } cases[] = {{"snapped", true, false, "960:120"},
               {"control held", true, true, "1000:120"},
               {"snapping off", false, false, "1000:120"}};
  OpenLanes();
  SeekTo(1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    work().set_is_adsorb(c.snapping);
    const int before = index();
    {
      // Ends before Undo, so that Control is held for the click alone.
      ScopedControlModifier control(c.control);
      ClickAdd(Lane::kTempo);
    }
    // A beat is 480 ticks, so tick 1000 snaps to 2 * 480 = 960.
    EXPECT_EQ(Tempos(), QStringList({"0:120", c.added}));
    EXPECT_EQ(index(), before + 1);
    Undo();
    EXPECT_EQ(Tempos(), QStringList({"0:120"}));
  }
}

TEST_F(SongLanesTest, ANewTimeSignatureOrKeyGoesToTheBarOfThePlayPosition) {
  OpenLanes();
  // Tick 4540 lies inside bar 2, which takes both new entries. The new signature comes as 4/4, the
  // new key as "-".
  SeekTo(2 * kBar + 700);
  ClickAdd(Lane::kBeat);
  ClickAdd(Lane::kTone);
  EXPECT_EQ(Beats(), QStringList({"0:4/4", "2:4/4"}));
  EXPECT_EQ(Tones(), QStringList({"0:C大调", "2:-"}));
  EXPECT_EQ(HistoryTexts().size(), 2);
}

TEST_F(SongLanesTest, AnInsertAtATakenPositionIsRefusedWithTheLanesToast) {
  const struct {
    Lane lane;
    const char* toast;
  } cases[] = {{Lane::kTempo, "相同位置已存在曲速"},
               {Lane::kBeat, "相同位置已存在拍号"},
               {Lane::kTone, "相同位置已存在调号"}};
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    const QStringList before = List(c.lane);
    const int pushed = index();
    // No seek comes first, so the insert lands on the start, where the first entry stands.
    ClickAdd(c.lane);
    EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_INFO);
    EXPECT_EQ(TakeToast(), QString::fromUtf8(c.toast));
    EXPECT_EQ(List(c.lane), before);
    EXPECT_EQ(index(), pushed);
  }
}

TEST_F(SongLanesTest, ADoubleClickOnALaneInsertsAtTheClickedPoint) {
  OpenLanes();
  DoubleClick(At(Lane::kTempo, 2 * kBar + 100));
  EXPECT_EQ(Tempos(), QStringList({"0:120", "3840:120"}));
  DoubleClick(At(Lane::kTone, 5 * kBar + 100));
  EXPECT_EQ(Tones(), QStringList({"0:C大调", "5:-"}));
}

TEST_F(SongLanesTest, TheFirstEntryCanNeitherBeDeletedNorMoved) {
  const struct {
    Lane lane;
    const char* toast;
  } cases[] = {{Lane::kTempo, "无法操作起始位置曲速"},
               {Lane::kBeat, "无法操作起始位置拍号"},
               {Lane::kTone, "无法操作起始位置调号"}};
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    const QStringList before = List(c.lane);
    EXPECT_FALSE(RightClickOpensMenu(At(c.lane, 1000)));
    EXPECT_EQ(TakeToast(), QString::fromUtf8(c.toast));

    Hover(At(c.lane, 1000));
    Press(At(c.lane, 1000));
    Hover(At(c.lane, 1000, 200), Qt::LeftButton);
    // The refusal has to show while the button is still down, and the release must give the cursor
    // back.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ForbiddenCursor);
    Release(At(c.lane, 1000, 200));
    EXPECT_FALSE(CursorSet());
    EXPECT_EQ(List(c.lane), before);
  }
  EXPECT_EQ(index(), 0);
}

TEST_F(SongLanesTest, ALabelOpensTheTempoDialogAlsoOnTheFirstAndOnANarrowSegment) {
  // The second segment is 30 px wide: too narrow for its label, its label zone reaches into the
  // third segment.
  AddSecondEntries();
  work().AddTempo(4 * kBar + 300, 100.0f);
  OpenLanes();
  const auto type = [](const char* text) {
    return ModalAnswerer::Press(QStringLiteral("确认"), [text](QWidget* dialog) {
      auto* entry = dialog->findChild<QLineEdit*>();
      entry->selectAll();
      QTest::keyClicks(entry, QString::fromLatin1(text));
    });
  };
  // Used up in this order: two confirmed tempos, then Escape for the dialog opened by the right
  // click, so the index stays at 2.
  ModalAnswerer answers({type("150"), type("95"), ModalAnswerer::Escape()});
  Click(At(Lane::kTempo, 0, 30));
  Click(At(Lane::kTempo, 4 * kBar, 20));
  EXPECT_EQ(Tempos(), QStringList({"0:150", "7680:95", "7980:100"}));
  EXPECT_EQ(index(), 2);
  // A right click on a label zone opens the value action, not the delete menu.
  Click(At(Lane::kTempo, 4 * kBar + 300, 30), Qt::RightButton);
  EXPECT_EQ(answers.seen().size(), 3);
  EXPECT_EQ(answers.pending(), 0);
  EXPECT_EQ(index(), 2);
}

TEST_F(SongLanesTest, TheDeleteMenuRemovesAnEntryAsOneUndoStep) {
  const struct {
    Lane lane;
    const char* action;
  } cases[] = {{Lane::kTempo, "删除曲速"}, {Lane::kBeat, "删除拍号"}, {Lane::kTone, "删除调号"}};
  AddSecondEntries();
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const QStringList before = List(c.lane);
    // The pick is arranged before the click that opens the menu.
    PickInNextMenu(QString::fromUtf8(c.action));
    Click(At(c.lane, 4 * kBar + 1000), Qt::RightButton);
    EXPECT_EQ(List(c.lane), before.mid(0, 1));
    Undo();
    EXPECT_EQ(List(c.lane), before);
  }
}

TEST_F(SongLanesTest, TheTimeSignatureMenuSetsTheChosenOrCorrectedValue) {
  OpenLanes();
  PickInNextMenu(QStringLiteral("12/8"));
  Click(At(Lane::kBeat, 0, 30));
  // The change may arrive after the click returns, so it is waited for, up to 3 s.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Beats() == QStringList({"0:12/8"}); }, 3000));

  Click(At(Lane::kBeat, 0, 30));
  auto* beat_menu = qobject_cast<MenuSetBeat*>(ShownMenu());
  ASSERT_NE(beat_menu, nullptr);
  // Emitted by hand to pass an unsupported value: 40 is brought down to 32 and 3 is replaced by 4.
  // The corrected value is still applied as an undo step, so the index below is 2.
  emit beat_menu->SelectBeat(QStringLiteral("40/3"));
  beat_menu->close();
  EXPECT_EQ(Beats(), QStringList({"0:32/4"}));
  EXPECT_EQ(ToastLevel(), ToastMsg::TOAST_NORMAL);
  EXPECT_EQ(TakeToast(), QStringLiteral("只支持1、2、4、8、16哦~"));
  EXPECT_EQ(index(), 2);
}

TEST_F(SongLanesTest, ConfirmingTheCustomTimeSignatureIsOneUndoStep) {
  OpenLanes();
  ModalAnswerer answers({ModalAnswerer::Press(QStringLiteral("确认"), [](QWidget* dialog) {
    const QList<QLineEdit*> entries = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(entries.size(), 2);
    // The first entry is the number of beats, the second the unit: 6 and 8 give 6/8. Both reach
    // the work as one step.
    for (int part = 0; part < 2; ++part) {
      entries[part]->selectAll();
      QTest::keyClicks(entries[part], part == 0 ? QStringLiteral("6") : QStringLiteral("8"));
    }
  })});
  PickInNextMenu(QString::fromUtf8(MenuSetBeat::kCustomEntry));
  Click(At(Lane::kBeat, 0, 30));
  ASSERT_TRUE(QTest::qWaitFor([this] { return Beats() == QStringList({"0:6/8"}); }, 3000));
  EXPECT_EQ(index(), 1);
  Undo();
  EXPECT_EQ(Beats(), QStringList({"0:4/4"}));
}

TEST_F(SongLanesTest, TheKeyMenuSetsTheChosenKey) {
  OpenLanes();
  PickInNextMenu(QStringLiteral("G大调"));
  Click(At(Lane::kTone, 0, 30));
  ASSERT_TRUE(QTest::qWaitFor([this] { return Tones() == QStringList({"0:G大调"}); }, 3000));
  EXPECT_EQ(index(), 1);
}

TEST_F(SongLanesTest, ADraggedEntryMovesOnReleaseToItsSnappedOrWholeBarTarget) {
  AddSecondEntries();
  OpenLanes();
  const QPoint from = At(Lane::kTempo, 4 * kBar + 1000);
  Hover(from);
  Press(from);
  // One bar on, to the start of bar 5.
  Hover(At(Lane::kTempo, 5 * kBar + 1000), Qt::LeftButton);
  // The grab point is 1000 ticks into the segment, yet the entry moves by the distance dragged:
  // 7680 + 1920 = 9600. Until the release the list stays as it was.
  EXPECT_EQ(lane(Lane::kTempo).move_target(), 9600);
  EXPECT_EQ(viewport()->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(Tempos(), QStringList({"0:120", "7680:90"}));
  Release(At(Lane::kTempo, 5 * kBar + 1000));
  EXPECT_EQ(Tempos(), QStringList({"0:120", "9600:90"}));
  EXPECT_FALSE(CursorSet());
  EXPECT_EQ(lane(Lane::kTempo).move_target(), -1);

  // Two bars on in 3/4 (1440 ticks a bar): bar 6.
  Drag(At(Lane::kBeat, 4 * kBar + 1000), At(Lane::kBeat, 4 * kBar + 1000 + 2880));
  EXPECT_EQ(Beats(), QStringList({"0:4/4", "6:3/4"}));
  EXPECT_EQ(index(), 2);
}

TEST_F(SongLanesTest, AReleaseWithoutMovementOrAtTheOwnPositionPushesNothing) {
  AddSecondEntries();
  OpenLanes();
  const QPoint entry = At(Lane::kTempo, 4 * kBar + 1000);
  Drag(entry, entry);
  // Less than a beat on: the snapped target is the entry's own tick.
  Drag(entry, At(Lane::kTempo, 4 * kBar + 1300));
  // Moved by 300 ticks, the entry would stand at 7980, which snaps down to 7680; the nearest beat
  // would be 8160.
  EXPECT_EQ(Tempos(), QStringList({"0:120", "7680:90"}));
  EXPECT_EQ(index(), 0);
}

TEST_F(SongLanesTest, ADropOnATakenPositionOrBeforeTheStartIsRefused) {
  // Dragging from 8680 to 500 would put the entry at 7680 - 8180 = -500, which becomes position 0
  // and so meets the first entry. The key dragged 3840 ticks on comes to 11520, inside bar 6,
  // which runs from 10560 to 12000 in 3/4.
  const struct {
    const char* name;
    Lane lane;
    int to_tick;
    const char* toast;
  } cases[] = {{"tempo onto tempo", Lane::kTempo, 6 * kBar + 1000, "相同位置已存在曲速"},
               {"tempo before the start", Lane::kTempo, 500, "相同位置已存在曲速"},
               {"key onto key", Lane::kTone, 6 * kBar + 1000, "相同位置已存在调号"},
               {"key before the start", Lane::kTone, 500, "相同位置已存在调号"}};
  AddSecondEntries();
  work().AddTempo(6 * kBar, 100.0f);
  work().AddTone(6, QStringLiteral("D大调"));
  OpenLanes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = List(c.lane);
    Drag(At(c.lane, 4 * kBar + 1000), At(c.lane, c.to_tick));
    EXPECT_EQ(TakeToast(), QString::fromUtf8(c.toast));
    EXPECT_EQ(List(c.lane), before);
    EXPECT_FALSE(CursorSet());
  }
  EXPECT_EQ(index(), 0);
}

TEST_F(SongLanesTest, AReleaseOutsideEveryLaneStillEndsTheDrag) {
  AddSecondEntries();
  OpenLanes();
  const QPoint entry = At(Lane::kTempo, 4 * kBar + 1000);
  Hover(entry);
  Press(entry);
  // The x stays the same, so the entry has nowhere new to go; what counts is that a release below
  // the lanes ends the drag.
  const QPoint below(entry.x(), 300);
  Hover(below, Qt::LeftButton);
  ASSERT_TRUE(lane(Lane::kTempo).is_dragging());
  Release(below);
  EXPECT_FALSE(lane(Lane::kTempo).is_dragging());
  EXPECT_FALSE(CursorSet());
  EXPECT_EQ(Tempos(), QStringList({"0:120", "7680:90"}));
  EXPECT_EQ(index(), 0);
}

TEST_F(SongLanesTest, AClosedAreaPaintsNothingAndTakesNoPress) {
  WriteSetting(settings::kPreferencesControlArea, false);
  OpenLanes();
  EXPECT_DOUBLE_EQ(scene().LaneAreaHeight(), 0);
  for (const Lane which : kLanes) EXPECT_TRUE(lane(which).item_rects().isEmpty());
  // With all four lanes shown, a height of 50 would lie in the tempo lane, 34 to 66.
  DoubleClick(ViewPoint(QPointF(500, 50)));
  EXPECT_EQ(Tempos(), QStringList({"0:120"}));
  EXPECT_EQ(index(), 0);
}

TEST_F(SongLanesTest, WhilePlayingTheLanesPaintButIgnoreTheMouse) {
  OpenLanes();
  control_.TryPlay();
  ASSERT_TRUE(control_.is_playing());
  // Operation is allowed explicitly, so playing is what makes the lanes ignore the mouse.
  control_.set_can_operate(true);
  Paint();
  for (const Lane which : kSegmentLanes) EXPECT_EQ(lane(which).item_rects().size(), 1);
  Hover(At(Lane::kTempo, 0, 30));
  EXPECT_EQ(lane(Lane::kTempo).cur_type(), ControlOp::kNothing);
  DoubleClick(At(Lane::kTempo, 2 * kBar));
  EXPECT_EQ(Tempos(), QStringList({"0:120"}));
}

}  // namespace
}  // namespace cantiva::test
