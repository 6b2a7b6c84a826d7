/*
 * Checks tempo measurement by tapping and the way a measured or typed speed reaches the song. The
 * tapping window averages the intervals between taps and sends the result on confirm; the
 * measuring dialog opens that window, takes over its value and writes a tempo at the project start
 * or at the loop start. Time between taps comes from advancing clock_ by hand, so the expected
 * tempos are exact and need no real waiting. Song changes are read back as whole tempo lists and,
 * where undo matters, compared before and after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <utility>

#include "dialog_finder.h"
#include "song_dialog_test.h"
#include "view/dialog/speed_test/manual_speed_ing_dialog.h"
#include "view/dialog/speed_test/manual_speed_test_dialog.h"

namespace cantiva::test {
namespace {

using TempoList = QList<std::pair<int, float>>;

// Opens the tapping window and taps in it, with the fixture's clock_ setting the time between
// taps.
class TappingTest : public SongDialogTest {
 protected:
  ManualSpeedIngDialog* StartTapping() {
    auto* tapping = Keep(new ManualSpeedIngDialog(nullptr));
    // Comes before the wait below, which needs a window that is already on screen.
    tapping->StartTesting();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tapping));
    return tapping;
  }
  static QString Shown(QWidget* tapping) { return Child<QLabel>(tapping, "speed_text")->text(); }
  static void KeyTap(QWidget* tapping, Qt::Key key = Qt::Key_Space) {
    QTest::keyClick(tapping, key);
  }
  // Taps |count| times with the space bar, |interval_ms| apart.
  void Taps(QWidget* tapping, int count, int interval_ms) {
    for (int tap = 0; tap < count; ++tap) {
      // No advance before the first tap: n taps span n - 1 intervals, so 4 taps at 500 ms cover
      // 1500 ms.
      if (tap > 0) clock_.Advance(interval_ms);
      KeyTap(tapping);
    }
  }
};

TEST_F(TappingTest, TheWindowShowsTheAverageTempoOfAllTaps) {
  ManualSpeedIngDialog* tapping = StartTapping();
  EXPECT_EQ(tapping->width(), 340);
  EXPECT_GE(tapping->height(), 220);
  EXPECT_LE(tapping->height(), 226);
  EXPECT_TRUE(tapping->isModal());
  EXPECT_TRUE(tapping->windowFlags().testFlag(Qt::FramelessWindowHint));
  for (const char* text : {"输入速度", "敲击空格或鼠标输入速度", "速度", "取消", "确认"}) {
    EXPECT_TRUE(Texts(tapping).contains(text)) << text;
  }
  EXPECT_EQ(Shown(tapping), "0.0");
  KeyTap(tapping);
  // A single tap has no interval yet, so the display stays at its initial text.
  EXPECT_EQ(Shown(tapping), "0.0");
  clock_.Advance(500);
  KeyTap(tapping);
  // One interval of 0.5 s gives 60 / 0.5 = 120.
  EXPECT_EQ(Shown(tapping), "120.0");
  clock_.Advance(400);
  KeyTap(tapping);
  // Two intervals over 0.9 s.
  EXPECT_EQ(Shown(tapping), "133.3");
  clock_.Advance(600);
  KeyTap(tapping);
  // Three intervals over 1.5 s average to 120 again. The last interval alone would give 100, so
  // this tells the average over all taps from a reading of the latest one.
  EXPECT_EQ(Shown(tapping), "120.0");
}

TEST_F(TappingTest, ConfirmSendsTheTempoWithinRangeRoundedToOneDecimal) {
  // Taps 100 ms apart mean 600 and taps 3000 ms apart mean 20, so both are brought to the limits
  // 400 and 30, shown without a decimal. Three taps at 700 ms give 60 / 0.7 = 85.714, sent as
  // 85.7. With fewer than two taps the window still shows 0.0, but confirm sends the lower limit
  // of 30.
  const struct {
    int taps;
    int interval_ms;
    const char* shown;
    float sent;
  } cases[] = {{2, 100, "400", 400.0f}, {2, 3000, "30", 30.0f},  {1, 0, "0.0", 30.0f},
               {0, 0, "0.0", 30.0f},    {3, 700, "85.7", 85.7f}, {4, 500, "120.0", 120.0f}};
  for (const auto& c : cases) {
    ManualSpeedIngDialog* tapping = StartTapping();
    QSignalSpy sent(tapping, &ManualSpeedIngDialog::SpeedChange);
    Taps(tapping, c.taps, c.interval_ms);
    EXPECT_EQ(Shown(tapping), c.shown) << c.taps << " taps " << c.interval_ms << " ms";
    Click(Child<QPushButton>(tapping, "post_bt"));
    // Fatal, because the next line reads the first recorded signal and needs one to exist.
    ASSERT_EQ(sent.count(), 1);
    EXPECT_FLOAT_EQ(sent.at(0).at(0).toFloat(), c.sent) << c.taps << " taps";
    EXPECT_FALSE(tapping->isVisible());
  }
}

TEST_F(TappingTest, CancelSendsNothing) {
  ManualSpeedIngDialog* tapping = StartTapping();
  QSignalSpy sent(tapping, &ManualSpeedIngDialog::SpeedChange);
  // Enough taps for a tempo of 120, so the missing signal below is due to cancel and not to a lack
  // of input.
  Taps(tapping, 3, 500);
  Click(Child<QPushButton>(tapping, "cancel_bt"));
  EXPECT_FALSE(tapping->isVisible());
  EXPECT_EQ(sent.count(), 0);
}

// Each case makes a first tap its own way at 0 s, then a space tap at 0.5 s: one interval
// shows 120.0, more would show more.
TEST_F(TappingTest, KeysAndClicksAnywhereButTheButtonsCountOnceEach) {
  const struct {
    const char* name;
    std::function<void(QWidget*)> first_tap;
  } cases[] = {
      {"held key",
       [](QWidget* tapping) {
         // One real press, three auto-repeat pairs of release and press, then the real release.
         // Only the first press may count: if the repeats counted too, four taps at 0 s and one at
         // 0.5 s would make four intervals in half a second, far above the expected 120.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
         QApplication::sendEvent(tapping, &press);
         for (int repeat = 0; repeat < 3; ++repeat) {
           // The last argument marks the event as auto-repeat, which is how a held key can be told
           // from new presses.
           QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
           QApplication::sendEvent(tapping, &release);
           QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
           QApplication::sendEvent(tapping, &again);
         }
         QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
         QApplication::sendEvent(tapping, &release);
       }},
      {"escape", [](QWidget* tapping) { QTest::keyClick(tapping, Qt::Key_Escape); }},
      {"return", [](QWidget* tapping) { QTest::keyClick(tapping, Qt::Key_Return); }},
      {"empty part",
       [](QWidget* tapping) {
         // Ten pixels in from the left and bottom edges, away from the labels and buttons.
         QTest::mouseClick(tapping, Qt::LeftButton, {}, QPoint(10, tapping->height() - 10));
       }},
      {"heading",
       [](QWidget* tapping) {
         QTest::mouseClick(Child<QLabel>(tapping, "title_label"), Qt::LeftButton);
       }},
      {"tap button",
       [](QWidget* tapping) { Click(Child<QPushButton>(tapping, "speed_start_button")); }},
  };
  for (const auto& c : cases) {
    ManualSpeedIngDialog* tapping = StartTapping();
    c.first_tap(tapping);
    clock_.Advance(500);
    KeyTap(tapping);
    EXPECT_EQ(Shown(tapping), "120.0") << c.name;
    // Matters most for Escape and Return, which would normally close a QDialog or press its
    // default button; here they are taps.
    EXPECT_TRUE(tapping->isVisible()) << c.name;
    Click(Child<QPushButton>(tapping, "cancel_bt"));
  }
}

// Drives the measuring dialog against the open song. SetTempos() and Loop() prepare the song,
// Show() and Confirm() work the dialog, and Tempos() reads the outcome.
class MeasuringTest : public SongDialogTest {
 protected:
  ManualSpeedTestDialog* Show() {
    auto* dialog = Keep(new ManualSpeedTestDialog(nullptr));
    dialog->show();
    dialog->SpeedDialogShowed();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return dialog;
  }
  // Copies the song's tempos into position and tempo pairs, so that a single comparison covers
  // their number, order and values.
  TempoList Tempos() {
    TempoList tempos;
    for (int index = 0; index < work().TempoSize(); ++index) {
      tempos.append({work().GetTempoByIndex(index)->pos(), work().GetTempoByIndex(index)->tempo()});
    }
    return tempos;
  }
  // Writes to the song directly and leaves no undo entry, so the history checked later holds only
  // what the dialog did.
  void SetTempos(const TempoList& tempos) {
    work().ClearTempo();
    for (const auto& [tick, bpm] : tempos) work().AddTempo(tick, bpm);
  }
  // The loop always spans 1920 ticks: a start of 3840 gives an end of 5760.
  void Loop(bool open, int start) {
    work().set_is_loop(open);
    work().set_loop_start(start);
    work().set_loop_end(start + 1920);
  }
  // Types the speed (none: keeps the one shown), chooses the target and confirms; the close
  // signals seen.
  int Confirm(ManualSpeedTestDialog* dialog, const char* speed, const char* target) {
    QSignalSpy closed(dialog, &ManualSpeedTestDialog::CloseSpeedDialog);
    // Null and empty differ: null leaves the entry alone, while an empty string clears it, and the
    // dialog then applies 30.
    if (speed != nullptr) Type(Child<QLineEdit>(dialog, "speed_edit"), speed);
    Click(Child<QRadioButton>(dialog, target));
    Click(Child<QPushButton>(dialog, "post_bt"));
    // The dialog can still be asked here because WA_DeleteOnClose only schedules the deletion for
    // the event loop.
    EXPECT_FALSE(dialog->isVisible());
    return static_cast<int>(closed.count());
  }
};

TEST_F(MeasuringTest, TheDialogShowsItsFormAndAStartingSpeed) {
  ManualSpeedTestDialog* dialog = Show();
  EXPECT_EQ(dialog->windowTitle(), "手动测速");
  EXPECT_EQ(dialog->size(), QSize(410, 220));
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  for (const char* text : {"节拍", "速度", "开始测速", "速度添加至", "工程开始位置",
                           "选中区域的开始位置", "取消", "确认"}) {
    EXPECT_TRUE(Texts(dialog).contains(text)) << text;
  }
  EXPECT_EQ(Child<QLineEdit>(dialog, "tempo_edit")->text(), "4");
  EXPECT_EQ(Child<QLineEdit>(dialog, "speed_edit")->text(), "60.0");
  EXPECT_TRUE(Child<QRadioButton>(dialog, "project_start_pos")->isChecked());
}

TEST_F(MeasuringTest, AMeasuredTempoReplacesTheSpeed) {
  ManualSpeedTestDialog* dialog = Show();
  Click(Child<QPushButton>(dialog, "speed_start_button"));
  auto* tapping = WaitForShownDialog<ManualSpeedIngDialog>();
  ASSERT_NE(tapping, nullptr);
  // The measuring dialog created this window, but the fixture may track it as well: if it is
  // destroyed earlier, its QPointer is null by the time of the clean-up.
  Keep(tapping);
  ASSERT_TRUE(QTest::qWaitForWindowActive(tapping));
  EXPECT_EQ(QApplication::activeModalWidget(), tapping);
  for (int tap = 0; tap < 4; ++tap) {
    if (tap > 0) clock_.Advance(500);
    QTest::keyClick(tapping, Qt::Key_Space);
  }
  Click(Child<QPushButton>(tapping, "post_bt"));
  // Four taps make three intervals of 500 ms, hence 120. The measured value is written without a
  // decimal, unlike the starting text 60.0.
  EXPECT_EQ(Child<QLineEdit>(dialog, "speed_edit")->text(), "120");
  // A null speed confirms the measured value just as the tapping window left it.
  EXPECT_EQ(Confirm(dialog, nullptr, "project_start_pos"), 1);
  EXPECT_EQ(Tempos(), TempoList({{0, 120.0f}}));
}

TEST_F(MeasuringTest, TheProjectStartLeavesOneTempoThatOneUndoTakesBack) {
  const TempoList before = {{0, 120.0f}, {1920, 90.0f}, {7680, 150.0f}};
  SetTempos(before);
  ManualSpeedTestDialog* dialog = Show();
  EXPECT_EQ(Confirm(dialog, "96.5", "project_start_pos"), 1);
  EXPECT_EQ(Tempos(), TempoList({{0, 96.5f}}));
  // Removing three tempos and adding one counts as a single history entry, which is why one Undo()
  // restores the whole list.
  EXPECT_EQ(HistoryTexts(), QStringList({"编辑速度(96.5)"}));
  Undo();
  EXPECT_EQ(Tempos(), before);
  Redo();
  EXPECT_EQ(Tempos(), TempoList({{0, 96.5f}}));
}

TEST_F(MeasuringTest, TheRegionStartGetsATempoOrANewValue) {
  // In the first case 3840 falls between 1920 and 7680, so a fourth tempo is inserted there. In
  // the second a tempo already sits at 3840, so its value changes from 90 to 100 and the list
  // keeps its length. Tempos elsewhere stay as they were.
  const struct {
    TempoList before;
    TempoList after;
  } cases[] = {
      {{{0, 120.0f}, {1920, 90.0f}, {7680, 150.0f}},
       {{0, 120.0f}, {1920, 90.0f}, {3840, 100.0f}, {7680, 150.0f}}},
      {{{0, 120.0f}, {3840, 90.0f}, {7680, 150.0f}}, {{0, 120.0f}, {3840, 100.0f}, {7680, 150.0f}}},
  };
  for (const auto& c : cases) {
    SetTempos(c.before);
    // Set before the dialog is shown, since the loop's state decides whether the region can be
    // chosen.
    Loop(true, 3840);
    ManualSpeedTestDialog* dialog = Show();
    EXPECT_EQ(Confirm(dialog, "100", "select_start_pos"), 1);
    EXPECT_EQ(Tempos(), c.after);
    Undo();
    EXPECT_EQ(Tempos(), c.before);
  }
}

TEST_F(MeasuringTest, TheSpeedIsClampedWhenApplied) {
  // Text without a number ends at the lower limit, as does 12. A value in range keeps both
  // decimals, so 250.25 is not rounded the way a tapped tempo is.
  const struct {
    const char* typed;
    float applied;
  } cases[] = {{"1000", 400.0f}, {"", 30.0f}, {"12", 30.0f}, {"-", 30.0f}, {"250.25", 250.25f}};
  for (const auto& c : cases) {
    ManualSpeedTestDialog* dialog = Show();
    Confirm(dialog, c.typed, "project_start_pos");
    EXPECT_EQ(Tempos(), TempoList({{0, c.applied}})) << c.typed;
  }
}

TEST_F(MeasuringTest, WithTheLoopOffTheRegionCannotBeChosen) {
  SetTempos({{0, 120.0f}, {1920, 90.0f}});
  Loop(false, 3840);
  ManualSpeedTestDialog* dialog = Show();
  auto* region = Child<QRadioButton>(dialog, "select_start_pos");
  EXPECT_FALSE(region->isCheckable());
  EXPECT_TRUE(region->property("unavailable").toBool());
  // The click on the region has no effect, so the project start stays chosen: the new tempo lands
  // at 0 instead of 3840 and replaces both old ones.
  EXPECT_EQ(Confirm(dialog, "100", "select_start_pos"), 1);
  EXPECT_FALSE(region->isChecked());
  EXPECT_EQ(Tempos(), TempoList({{0, 100.0f}}));
}

TEST_F(MeasuringTest, CancelLeavesTheSongAndTheHistoryAlone) {
  const TempoList before = {{0, 120.0f}, {1920, 90.0f}};
  SetTempos(before);
  ManualSpeedTestDialog* dialog = Show();
  QSignalSpy closed(dialog, &ManualSpeedTestDialog::CloseSpeedDialog);
  Type(Child<QLineEdit>(dialog, "speed_edit"), "200");
  Click(Child<QPushButton>(dialog, "cancel_bt"));
  EXPECT_FALSE(dialog->isVisible());
  // Cancel announces the closing too, so a receiver cannot take this signal as a sign that a speed
  // was applied.
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(Tempos(), before);
  EXPECT_EQ(HistoryTexts(), QStringList());
}

}  // namespace
}  // namespace cantiva::test
