/*
 * Checks the tone dialog, which edits a whole number from -6 to 6 by typing or from a pick menu
 * and reports it only when a changed value is confirmed. Unfinished or out-of-range text may stand
 * while the entry is being edited; Return, leaving the entry or confirming repairs it to the top
 * of the range. The last test calls the validator behind this repair directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "song_dialog_test.h"
#include "view/dialog/tone/fix_up_int_validator.h"
#include "view/dialog/tone/rising_falling_tone_dialog.h"

namespace cantiva::test {
namespace {

// Opens the dialog on a given tone and records the values it reports. Open() has to come before
// Reported(), which reads the spy made there.
class ToneDialogTest : public SongDialogTest {
 protected:
  // Opened the way the track view opens it.
  RisingFallingToneDialog* Open(int tone) {
    auto* dialog = Keep(new RisingFallingToneDialog(tone, nullptr));
    // Attached before the dialog is shown, so no report is missed. Each Open() replaces the spy,
    // and Reported() then covers the latest dialog only.
    spy_ = std::make_unique<QSignalSpy>(dialog, &RisingFallingToneDialog::notifyToneChange);
    dialog->open();
    ShowActive(dialog);
    return dialog;
  }
  static QLineEdit* Entry(QWidget* dialog) { return Child<QLineEdit>(dialog, "tone_edit"); }
  // The values reported so far.
  QList<int> Reported() const {
    QList<int> values;
    for (const QList<QVariant>& call : *spy_) values.append(call.at(0).toInt());
    return values;
  }

  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(ToneDialogTest, TheDialogIsAFramelessToolWindowWithItsTexts) {
  RisingFallingToneDialog* dialog = Open(0);
  EXPECT_EQ(dialog->size(), QSize(360, 180));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog->windowType(), Qt::Tool);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(Texts(dialog).count("升降调"), 2);
  EXPECT_TRUE(Texts(dialog).contains("取消"));
  EXPECT_TRUE(Texts(dialog).contains("确认"));
  EXPECT_EQ(Entry(dialog)->text(), "0");
  // Two characters are enough for the longest valid value, a minus sign and one digit.
  EXPECT_EQ(Entry(dialog)->maxLength(), 2);
}

TEST_F(ToneDialogTest, AnUnchangedValueIsAcceptedWithoutAReport) {
  RisingFallingToneDialog* dialog = Open(0);
  Click(Child<QPushButton>(dialog, "post_bt"));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Reported(), QList<int>());
}

TEST_F(ToneDialogTest, APickedValueIsReportedOnConfirm) {
  RisingFallingToneDialog* dialog = Open(2);
  QMenu* menu = OpenMenu(Child<QPushButton>(dialog, "tone_sel_click"));
  ASSERT_NE(menu, nullptr);
  Choose(menu, "-3");
  EXPECT_EQ(Entry(dialog)->text(), "-3");
  // Picking only fills the entry; the report waits for confirm.
  EXPECT_EQ(Reported(), QList<int>());
  Click(Child<QPushButton>(dialog, "post_bt"));
  EXPECT_EQ(Reported(), QList<int>({-3}));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ToneDialogTest, CancelAndEscapeRejectWithoutAReport) {
  RisingFallingToneDialog* dialog = Open(2);
  Type(Entry(dialog), "4");
  Click(Child<QPushButton>(dialog, "cancel_bt"));
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  dialog = Open(2);
  Type(Entry(dialog), "4");
  QTest::keyClick(Entry(dialog), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Reported(), QList<int>());
}

// What typing leaves in the entry while it is edited, and after Return.
TEST_F(ToneDialogTest, TypingStaysWithinRangeAndReturnRepairsUnfinishedTextToSix) {
  // 9 is kept while typing because it has no more digits than 6 and counts as unfinished, but 10
  // is refused at its second digit, leaving 1. For -7 the digit is refused and the lone minus
  // remains, which Return turns into 6. For -67 the entry stops at -6, which is valid and survives
  // Return.
  const struct {
    const char* typed;
    const char* while_typing;
    const char* after_return;
  } cases[] = {{"9", "9", "6"},    {"", "", "6"},    {"-", "-", "6"},
               {"+", "+", "6"},    {"-7", "-", "6"}, {"10", "1", "1"},
               {"-6", "-6", "-6"}, {"5", "5", "5"},  {"-67", "-6", "-6"}};
  RisingFallingToneDialog* dialog = Open(0);
  for (const auto& c : cases) {
    Type(Entry(dialog), c.typed);
    EXPECT_EQ(Entry(dialog)->text(), c.while_typing) << c.typed;
    QTest::keyClick(Entry(dialog), Qt::Key_Return);
    EXPECT_EQ(Entry(dialog)->text(), c.after_return) << c.typed;
    // Return also gives up the focus, so each round relies on Type() to set it again.
    EXPECT_FALSE(Entry(dialog)->hasFocus());
  }
  QTest::qWait(50);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Reported(), QList<int>());
}

TEST_F(ToneDialogTest, AnEmptiedEntryLeftForAnotherPartBecomesSix) {
  RisingFallingToneDialog* dialog = Open(-2);
  Type(Entry(dialog), "");
  // Moving the focus ends the editing without Return or a click, so the repair seen below comes
  // from leaving the entry.
  Child<QPushButton>(dialog, "cancel_bt")->setFocus();
  EXPECT_EQ(Entry(dialog)->text(), "6");
}

// Confirm ends the entry's editing before it reads it, so no value outside −6 to 6 leaves.
TEST_F(ToneDialogTest, ConfirmRepairsAnUnfinishedEntryBeforeItReports) {
  RisingFallingToneDialog* typed = Open(2);
  Type(Entry(typed), "-");
  Click(Child<QPushButton>(typed, "post_bt"));
  EXPECT_EQ(Reported(), QList<int>({6}));

  // The constructor takes 9 as it is, so an out-of-range value can be in the entry without any
  // typing. The new spy starts empty, which is why a single 6 is expected again.
  RisingFallingToneDialog* opened = Open(9);
  EXPECT_EQ(Entry(opened)->text(), "9");
  // Calls the click slot directly, with no mouse event that could move the focus and end the
  // editing beforehand.
  QMetaObject::invokeMethod(Child<QPushButton>(opened, "post_bt"), "click");
  EXPECT_EQ(Reported(), QList<int>({6}));
  EXPECT_EQ(opened->result(), QDialog::Accepted);
}

TEST_F(ToneDialogTest, ThePickMenuListsSixDownToMinusSixAboveTheCursor) {
  // The menu interprets the entry without repairing it: 9 is limited to 6, while a lone minus
  // counts as 0, unlike on Return, where it becomes 6.
  const struct {
    const char* entry;
    const char* checked;
  } cases[] = {{"-2", "-2"}, {"9", "6"}, {"6", "6"}, {"-6", "-6"}, {"0", "0"}, {"-", "0"}};
  RisingFallingToneDialog* dialog = Open(0);
  const QStringList expected = {"6",  "5",  "4",  "3",  "2",  "1", "0",
                                "-1", "-2", "-3", "-4", "-5", "-6"};
  for (const auto& c : cases) {
    Type(Entry(dialog), c.entry);
    QCursor::setPos(QPoint(300, 400));
    QMenu* menu = OpenMenu(Child<QPushButton>(dialog, "tone_sel_click"));
    ASSERT_NE(menu, nullptr) << c.entry;
    EXPECT_EQ(Entries(menu), expected);
    EXPECT_EQ(Checked(menu), QStringList({c.checked})) << c.entry;
    // The menu's top edge lies 222 pixels above the cursor, here at 400 - 222 = 178.
    EXPECT_EQ(menu->pos(), QPoint(300, 400 - 222));
    EXPECT_GE(menu->width(), 60);
    // OpenMenu() returns whichever popup is active, so a menu left open could be mistaken for the
    // next one.
    menu->close();
  }
}

TEST(FixUpIntValidatorTest, RepairsAnyTextToTheTopOfItsRange) {
  const FixUpIntValidator validator(-6, 6);
  for (const char* text : {"", "-", "9", "abc"}) {
    QString input = text;
    validator.fixup(input);
    EXPECT_EQ(input, "6") << text;
  }
  // A second range shows that the repair uses the validator's own upper limit and not a fixed 6.
  const FixUpIntValidator other(1, 12);
  QString input;
  other.fixup(input);
  EXPECT_EQ(input, "12");
}

}  // namespace
}  // namespace cantiva::test
