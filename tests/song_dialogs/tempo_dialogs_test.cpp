/*
 * Checks the tempo and time signature dialogs: their look, their starting values from the
 * preferences, and how they correct what is entered. Both dialogs correct an entry when its value
 * is read and when Return is pressed, and Return leaves them open. Some tests set the text
 * directly to reach input that typing would refuse, others type into an active window to go
 * through validator and focus. Confirmed values are read in a handler of accepted, while the
 * dialog still exists.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "modal_answerer.h"
#include "models/local/setting_keys.h"
#include "song_dialog_test.h"
#include "view/dialog/tempo/bpm_setting_dialog.h"
#include "view/dialog/tempo/time_signature_setting_dialog.h"

namespace cantiva::test {
namespace {

using TempoDialogsTest = SongDialogTest;

// The images are named as the style files and forms name them, some without the slash after
// the colon.
TEST_F(TempoDialogsTest, TheDialogImagesResolveUnderTheNamesTheFormsUse) {
  for (const char* name : {":/img/tips/up_down1", ":img/tips/radio_check1",
                           ":img/tips/radio_uncheck1", ":img/tips/radio_check_unable"}) {
    // QPixmap reports a missing resource only by being null, so a wrong name would otherwise go
    // unnoticed.
    EXPECT_FALSE(QPixmap(QString::fromLatin1(name)).isNull()) << name;
  }
}

TEST_F(TempoDialogsTest, TheTempoDialogOpensOnTheDefaultTempoWithItsTexts) {
  auto* dialog = Keep(new BPMSettingDialog(nullptr));
  EXPECT_EQ(dialog->windowTitle(), "曲速设置");
  EXPECT_EQ(dialog->size(), QSize(360, 150));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_TRUE(dialog->isModal());
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  for (const char* text : {"曲速", "数字调节范围为：30~400", "取消", "确认"}) {
    EXPECT_TRUE(Texts(dialog).contains(text)) << text;
  }
  EXPECT_EQ(Child<QLineEdit>(dialog, "bpm_et_")->text(), "120.0");
  // Five characters are just enough for the longest corrected value, 400.0.
  EXPECT_EQ(Child<QLineEdit>(dialog, "bpm_et_")->maxLength(), 5);
}

TEST_F(TempoDialogsTest, TheTempoIsCorrectedIntoRangeWithOneDecimalWhenRead) {
  // Values outside 30 to 400 move to the nearer limit, so 29.9 becomes 30.0 and 1000 becomes
  // 400.0. Text that is no number counts as too low and also gives 30.0.
  const struct {
    const char* text;
    const char* shown;
    float value;
  } cases[] = {{"", "30.0", 30.0f},     {"0", "30.0", 30.0f},     {"1000", "400.0", 400.0f},
               {"98.5", "98.5", 98.5f}, {"400", "400.0", 400.0f}, {"30", "30.0", 30.0f},
               {"29.9", "30.0", 30.0f}, {"abc", "30.0", 30.0f}};
  for (const auto& c : cases) {
    auto* dialog = Keep(new BPMSettingDialog(nullptr));
    auto* entry = Child<QLineEdit>(dialog, "bpm_et_");
    // setText() does not consult the validator, which lets text such as abc reach the correction.
    entry->setText(c.text);
    // Reading the value is what rewrites the entry, so this has to come before the check of the
    // shown text.
    EXPECT_FLOAT_EQ(dialog->GetBpmValue(), c.value) << c.text;
    EXPECT_EQ(entry->text(), c.shown) << c.text;
  }
}

// What a run of the dialog with exec() showed and returned.
struct TempoRun {
  int result = -1;
  // Outside the valid range of 30 to 400, so a value that was never read is recognisable.
  float value = -1.0f;
  QString after_return;
  bool open_after_return = false;
};

// Types into the dialog, presses Return, notes the state, then presses |button| to end exec(). The
// step captures locals by reference, which holds because it runs before exec() returns.
TempoRun RunTempoDialog(const QString& typed, const QString& button) {
  TempoRun run;
  auto* dialog = new BPMSettingDialog(nullptr);
  // The value is read while accepted is being emitted, as the dialog deletes itself before exec()
  // returns. A rejected run never gets here and keeps -1.
  QObject::connect(dialog, &QDialog::accepted, dialog,
                   [&run, dialog] { run.value = dialog->GetBpmValue(); });
  ModalAnswerer answerer({ModalAnswerer::Press(button, [&](QWidget* modal) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
    auto* entry = modal->findChild<QLineEdit*>("bpm_et_");
    TypeAndReturn(entry, typed);
    // Gives the event loop time to carry out a close that Return might have queued, so the
    // visibility read below would show it.
    QTest::qWait(50);
    run.after_return = entry->text();
    run.open_after_return = modal->isVisible();
  })});
  run.result = dialog->exec();
  return run;
}

TEST_F(TempoDialogsTest, ReturnOnlyCorrectsTheEntryAndConfirmReturnsTheValue) {
  // 999 can be typed, as it has only three characters, and is brought down to 400.0 by Return.
  const TempoRun fast = RunTempoDialog("999", "post_bt");
  EXPECT_TRUE(fast.open_after_return);
  EXPECT_EQ(fast.after_return, "400.0");
  EXPECT_EQ(fast.result, QDialog::Accepted);
  EXPECT_FLOAT_EQ(fast.value, 400.0f);

  const TempoRun typed = RunTempoDialog("98.5", "post_bt");
  EXPECT_TRUE(typed.open_after_return);
  EXPECT_EQ(typed.after_return, "98.5");
  EXPECT_FLOAT_EQ(typed.value, 98.5f);

  const TempoRun cancelled = RunTempoDialog("0", "cancel_bt");
  EXPECT_EQ(cancelled.after_return, "30.0");
  EXPECT_EQ(cancelled.result, QDialog::Rejected);
  // Return had already corrected the entry to 30.0, yet cancel hands no value on.
  EXPECT_FLOAT_EQ(cancelled.value, -1.0f);
}

TEST_F(TempoDialogsTest, TheTempoDialogStartsFromTheStoredPreference) {
  // Stored before the dialog is built, because its constructor fills the entry.
  PutPreference(settings::kPreferencesBpm, 98.5);
  auto* dialog = Keep(new BPMSettingDialog(nullptr));
  EXPECT_EQ(Child<QLineEdit>(dialog, "bpm_et_")->text(), "98.5");
}

// Opens the time signature dialog without blocking and gives access to its two entries.
class TimeSignatureDialogTest : public SongDialogTest {
 protected:
  TimeSignatureSettingDialog* Open() {
    auto* dialog = Keep(new TimeSignatureSettingDialog(nullptr));
    // Unlike exec(), open() returns at once, so the test can go on driving the modal dialog;
    // ShowActive() then waits until it can receive keys.
    dialog->open();
    ShowActive(dialog);
    return dialog;
  }
  QLineEdit* Numerator(QWidget* dialog) { return Child<QLineEdit>(dialog, "ts1_et_"); }
  QLineEdit* Denominator(QWidget* dialog) { return Child<QLineEdit>(dialog, "ts2_et_"); }
};

TEST_F(TimeSignatureDialogTest, OpensFramelessOnTheDefaultTimeSignatureWithItsTexts) {
  TimeSignatureSettingDialog* dialog = Open();
  EXPECT_EQ(dialog->size(), QSize(360, 180));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  for (const char* text : {"拍号", "/", "数字调节范围为：1~16", "取消", "确认"}) {
    EXPECT_TRUE(Texts(dialog).contains(text)) << text;
  }
  EXPECT_EQ(Numerator(dialog)->text(), "4");
  EXPECT_EQ(Denominator(dialog)->text(), "4");
}

// The numerator is only kept within 1 to 16, so the signatures the lane's own menu offers
// (3/4, 6/8, 7/8, 12/8) can be entered; the denominator is snapped, a tie going down.
TEST_F(TimeSignatureDialogTest, TheNumeratorStaysInRangeAndTheDenominatorIsSnapped) {
  // The same text goes into both entries. The denominator moves to the nearest of 1, 2, 4, 8 and
  // 16: 7 is closer to 8, 5 is closer to 4, and the ties 3, 6 and 12 go down to 2, 4 and 8. The
  // numerator is only limited, so 24 becomes 16. Empty text, 0 and x give 1 in both.
  const struct {
    const char* text;
    int numerator;
    int denominator;
  } cases[] = {{"3", 3, 2},    {"6", 6, 4}, {"7", 7, 8}, {"12", 12, 8},
               {"24", 16, 16}, {"0", 1, 1}, {"", 1, 1},  {"40", 16, 16},
               {"16", 16, 16}, {"1", 1, 1}, {"5", 5, 4}, {"x", 1, 1}};
  auto* dialog = Keep(new TimeSignatureSettingDialog(nullptr));
  for (const auto& c : cases) {
    Numerator(dialog)->setText(c.text);
    Denominator(dialog)->setText(c.text);
    EXPECT_EQ(dialog->GetTimeSignatureValue1(), c.numerator) << c.text;
    EXPECT_EQ(dialog->GetTimeSignatureValue2(), c.denominator) << c.text;
    EXPECT_EQ(Numerator(dialog)->text(), QString::number(c.numerator)) << c.text;
  }
}

TEST_F(TimeSignatureDialogTest, APreferredSignatureIsConfirmedUnchanged) {
  // Both preferences have to be stored before Open() builds the dialog. A signature of 3/4 also
  // shows that the two values are handled separately, since 3 would be snapped to 2 as a
  // denominator.
  PutPreference(settings::kPreferencesBeatX, 3);
  PutPreference(settings::kPreferencesBeatY, 4);
  TimeSignatureSettingDialog* dialog = Open();
  EXPECT_EQ(Numerator(dialog)->text(), "3");
  // No valid signature contains -1, so the comparison with 3/4 fails if accepted is never emitted.
  std::pair<int, int> read{-1, -1};
  QObject::connect(dialog, &QDialog::accepted, dialog, [&read, dialog] {
    read = {dialog->GetTimeSignatureValue1(), dialog->GetTimeSignatureValue2()};
  });
  Click(Child<QPushButton>(dialog, "post_bt"));
  EXPECT_EQ(read, std::make_pair(3, 4));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TimeSignatureDialogTest, ReturnCorrectsTheEntryAndKeepsTheDialogOpen) {
  TimeSignatureSettingDialog* dialog = Open();
  TypeAndReturn(Denominator(dialog), "3");
  EXPECT_EQ(Denominator(dialog)->text(), "2");
  TypeAndReturn(Numerator(dialog), "12");
  EXPECT_EQ(Numerator(dialog)->text(), "12");
  TypeAndReturn(Numerator(dialog), "0");
  EXPECT_EQ(Numerator(dialog)->text(), "1");
  // Lets a close queued by one of the Return presses happen before the visibility is checked.
  QTest::qWait(50);
  EXPECT_TRUE(dialog->isVisible());
  // Leaving an entry for the other corrects it as well.
  Type(Denominator(dialog), "6");
  Numerator(dialog)->setFocus();
  EXPECT_EQ(Denominator(dialog)->text(), "4");
}

TEST_F(TimeSignatureDialogTest, ThePickMenuChecksTheDenominatorAsTypedAndWritesTheChoice) {
  TimeSignatureSettingDialog* dialog = Open();
  auto* picker = Child<QPushButton>(dialog, "sel_bt_");
  TypeAndReturn(Denominator(dialog), "8");
  // The menu opens at the cursor, so a known cursor position makes its place predictable.
  QCursor::setPos(QPoint(200, 150));
  QMenu* menu = OpenMenu(picker);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(menu), QStringList({"1", "2", "4", "8", "16"}));
  EXPECT_EQ(Checked(menu), QStringList({"8"}));
  EXPECT_EQ(menu->pos(), QPoint(200, 150));
  Choose(menu, "16");
  EXPECT_EQ(Denominator(dialog)->text(), "16");

  // Typed without Return, so the 3 is still uncorrected when the menu opens and matches none of
  // its five entries.
  Type(Denominator(dialog), "3");
  menu = OpenMenu(picker);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Checked(menu), QStringList());
  // An open popup would otherwise stay active and keep taking the input.
  menu->close();
}

}  // namespace
}  // namespace cantiva::test
