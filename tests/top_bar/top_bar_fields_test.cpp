/*
 * Drives the fields of the top bar as a user would and checks the song, the field texts, the undo
 * steps and the tips. Tests that need a special song change work() before MakeBar(), so that the
 * bar is built from it. Edits then go through Type(), or through Release() and Pick() for fields
 * with a menu, and pushes() tells whether a step was recorded. Values equal to the current one
 * must record none.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include "top_bar_fixture.h"
#include "view/common/menu/picker_menus.h"

namespace cantiva::test {
namespace {

constexpr int kBar = 1920;

class TopBarFieldsTest : public TopBarTest {
 protected:
  TopBarFieldsTest() { work().set_duration(64 * kBar); }

  // Clicks the menu entry with that text.
  static void Pick(QMenu* menu, const QString& text) {
    // A fatal failure here leaves only Pick(), not the test that called it, so the checks after
    // the call still run.
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      // Clicks where the entry is drawn, so the choice passes through the menu's own mouse
      // handling.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
    FAIL() << "no entry " << text.toStdString();
  }
  static void Release(QWidget* field) { QTest::mouseRelease(field, Qt::LeftButton); }
  float FirstTempo() { return work().GetTempoByIndex(0)->tempo(); }
  QString FirstBeat() {
    const auto beat = work().GetBeatByIndex(0);
    return QString::number(beat->x()) + "/" + QString::number(beat->y());
  }
};

TEST_F(TopBarFieldsTest, TheTimeFieldsFollowThePlayhead) {
  work().AddBeat(4, 3, 4);
  MakeBar();
  EXPECT_EQ(form().time_control_->text(), "00:00:000");
  EXPECT_EQ(form().beat_control->text(), "001 | 00");
  // The rows share one playhead and their order matters: the second expects the bar text left by
  // the first. At 960 ticks a second, 65.25 s is tick 62640, which is 54960 past the change to
  // 3/4; that is 38 whole bars of 1440, so bar 5 + 38 = 43. The time text has no hours, so 61
  // minutes reads 01:00:000.
  const struct {
    double seconds;
    const char* time;
    const char* bar_beat;
  } cases[] = {
      {65.25, "01:05:250", "043 | 00"},
      // Bar 2436 does not fit the field, which keeps what it showed.
      {61 * 60.0, "01:00:000", "043 | 00"},
      {1.0, "00:01:000", "001 | 02"},
      // 7680 ticks: the 3/4 from bar index 4 begins; three quarters later the next bar.
      {8.0, "00:08:000", "005 | 00"},
      {8.0 + 1.5, "00:09:500", "006 | 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    control_.set_cur_play_time(c.seconds);
    EXPECT_EQ(form().time_control_->text(), c.time);
    EXPECT_EQ(form().beat_control->text(), c.bar_beat);
  }
}

TEST_F(TopBarFieldsTest, TypedPositionsSeekOnReturn) {
  MakeBar();
  form().beat_control->setFocus();
  // This field keeps the beat in the seconds and the bar in the milliseconds of its QTime. Bar 3,
  // beat 2 is tick 2 * 1920 + 2 * 480 = 4800, or 5 s at 120 BPM.
  form().beat_control->setTime(QTime(0, 0, 2, 3));
  QTest::keyClick(form().beat_control, Qt::Key_Return);
  EXPECT_FALSE(form().beat_control->hasFocus());
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 5.0);

  form().time_control_->setFocus();
  form().time_control_->setTime(QTime(0, 1, 5, 250));
  QTest::keyClick(form().time_control_, Qt::Key_Enter);
  EXPECT_DOUBLE_EQ(control_.cur_play_time(), 65.25);
  EXPECT_EQ(form().beat_control->text(), "033 | 02");
}

TEST_F(TopBarFieldsTest, ATypedTempoIsOneUndoStepClampedTo400) {
  MakeBar();
  EXPECT_EQ(form().bpm_edit->text(), "120.0");
  Type(form().bpm_edit, "999");
  EXPECT_EQ(pushes(), 1);
  EXPECT_EQ(FirstTempo(), 400.0f);
  EXPECT_EQ(form().bpm_edit->text(), "400.0");

  // The tempo is already 400 after clamping, so typing that value must not add a second step.
  Type(form().bpm_edit, "400");
  EXPECT_EQ(pushes(), 1);

  Undo();
  EXPECT_EQ(FirstTempo(), 120.0f);
  EXPECT_EQ(form().bpm_edit->text(), "120.0");
}

// The history is the edit session's, with or without a history dock: the bar's buttons follow it
// and undo and redo a typed tempo.
TEST_F(TopBarFieldsTest, WithoutAHistoryDockATypedTempoIsAStepOfTheSessionsHistory) {
  MakeBar();
  Type(form().bpm_edit, "96");
  ASSERT_EQ(session_.stack()->count(), 1);
  EXPECT_EQ(FirstTempo(), 96.0f);

  ASSERT_TRUE(form().undo_btn_->isEnabled());
  Click(form().undo_btn_);
  // Undo moves the index back but leaves the step on the stack, which is what lets redo apply it
  // again.
  EXPECT_EQ(session_.stack()->index(), 0);
  EXPECT_EQ(FirstTempo(), 120.0f);

  ASSERT_TRUE(form().redo_btn_->isEnabled());
  Click(form().redo_btn_);
  EXPECT_EQ(session_.stack()->index(), 1);
  EXPECT_EQ(FirstTempo(), 96.0f);
}

TEST_F(TopBarFieldsTest, AnEmptiedOrUnreadableTempoShowsTheCurrentOneAgainAndChangesNothing) {
  MakeBar();
  for (const char* typed : {"", "."}) {
    SCOPED_TRACE(typed);
    Type(form().bpm_edit, typed);
    EXPECT_EQ(pushes(), 0);
    EXPECT_EQ(FirstTempo(), 120.0f);
    EXPECT_EQ(form().bpm_edit->text(), "120.0");
  }
}

TEST_F(TopBarFieldsTest, AClickOnTheBarBackgroundCommitsTheFieldBeingEdited) {
  MakeBar();
  form().bpm_edit->setFocus();
  // No Return is sent after the text is set, so the click is the only thing that can commit it.
  form().bpm_edit->setText("96.5");
  QTest::mouseClick(form().tool_container, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(form().bpm_edit->hasFocus());
  EXPECT_EQ(FirstTempo(), 96.5f);
}

TEST_F(TopBarFieldsTest, APickedTimeSignatureIsOneUndoStepAndTheSameOneNone) {
  MakeBar();
  EXPECT_EQ(form().beat_edit->displayText(), " 4/4 ");
  // The field is disabled for typing, yet a mouse release on it still has to open the menu.
  EXPECT_FALSE(form().beat_edit->isEnabled());
  Release(form().beat_edit);
  Pick(bar_->findChild<MenuSetBeat*>(), "4/4");
  EXPECT_EQ(pushes(), 0);
  Release(form().beat_edit);
  Pick(bar_->findChild<MenuSetBeat*>(), "6/8");
  EXPECT_EQ(pushes(), 1);
  EXPECT_EQ(FirstBeat(), "6/8");
  EXPECT_EQ(form().beat_edit->displayText(), " 6/8 ");
}

TEST_F(TopBarFieldsTest, ACustomTimeSignatureIsTypedIntoTheField) {
  MakeBar();
  // An unsupported denominator becomes 4 and brings up the tip, while a numerator above 32 is
  // lowered without one.
  const struct {
    const char* typed;
    const char* applied;
    bool tip;
  } cases[] = {{"7/3", "7/4", true}, {"40/8", "32/8", false}, {"12/8", "12/8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Tips pile up over the rows, so the one from 7/3 would still be found in the later rows
    // without this.
    bar_->tips.clear();
    Release(form().beat_edit);
    Pick(bar_->findChild<MenuSetBeat*>(), MenuSetBeat::kCustomEntry);
    ASSERT_TRUE(form().beat_edit->isEnabled());
    ASSERT_TRUE(form().beat_edit->hasFocus());
    Type(form().beat_edit, QString::fromLatin1(c.typed));
    EXPECT_FALSE(form().beat_edit->isEnabled());
    EXPECT_EQ(FirstBeat(), c.applied);
    EXPECT_EQ(tips().contains({"只支持1、2、4、8、16哦~", ToastMsg::TOAST_NORMAL}), c.tip);
  }
}

TEST_F(TopBarFieldsTest, APickedKeyIsOneUndoStep) {
  MakeBar();
  // The pick is queued before the release so that it runs from the event loop once the menu is
  // open. If the menu holds up the release until it closes, a pick placed after it would come too
  // late.
  const auto pick_when_shown = [](const QString& key) {
    QTimer::singleShot(
        0, [key] { Pick(qobject_cast<QMenu*>(QApplication::activePopupWidget()), key); });
  };
  pick_when_shown("G大调");
  Release(form().tone_edit);
  EXPECT_EQ(pushes(), 1);
  EXPECT_EQ(work().GetToneByIndex(0)->tone(), "G大调");
  EXPECT_EQ(form().tone_edit->text(), "G大调");
  // Choosing the key the song already has must leave the count at one.
  pick_when_shown("G大调");
  Release(form().tone_edit);
  EXPECT_EQ(pushes(), 1);
}

TEST_F(TopBarFieldsTest, SongsWithSeveralEntriesAreEditedOnTheirLanes) {
  work().AddBeat(2, 3, 4);
  work().AddTone(2, QStringLiteral("C大调"));
  work().AddTempo(2 * kBar, 90.0f);
  MakeBar();
  EXPECT_FALSE(form().bpm_edit->isEnabled());
  Release(form().beat_edit);
  Release(form().tone_edit);
  Release(form().bpm_edit);
  // With more than one entry the fields must open no menu, because a single value could not say
  // which entry it is meant for.
  EXPECT_EQ(bar_->findChild<QMenu*>(), nullptr);
  const QList<TipNotingBar::Tip> expected = {
      {"当前有多个拍号，请在拍号轨道进行修改", ToastMsg::TOAST_NORMAL},
      {"当前有多个调号，请在调号轨道进行修改", ToastMsg::TOAST_NORMAL},
      {"当前有多个曲速，请在曲速轨道进行修改", ToastMsg::TOAST_NORMAL}};
  // The lists are compared in order, so the tips have to follow the releases above: time
  // signature, key, tempo.
  EXPECT_EQ(tips(), expected);
  EXPECT_EQ(pushes(), 0);
}

}  // namespace
}  // namespace cantiva::test
