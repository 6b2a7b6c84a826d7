/*
 * Checks what a text-editing dialog and a save prompt hand back when they are answered. The
 * editing dialog is opened without blocking, and its confirm signal and its result go into one
 * shared list, so a comparison covers order as well as content. The save prompt mostly runs
 * through exec() with a queued answer and distinguishes three outcomes instead of two.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "modal_answerer.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/dialog/edit/save_tips_dialog.h"

namespace cantiva {
namespace {

using test::ModalAnswerer;

// An edit dialog opened window-modal, recording what it emits in order.
class OpEditDialogTest : public ::testing::Test {
 protected:
  // A dialog that has already deleted itself leaves the QPointer null, and deleting null does
  // nothing.
  void TearDown() override { delete dialog_.data(); }
  // Sets the texts and connects both signals before open(), so nothing the dialog emits while open
  // is missed.
  void Open(const QString& content) {
    dialog_ = new OpEditDialog(nullptr);
    dialog_->setTitle("修改名称");
    dialog_->setHint("注：“-”表示延音");
    dialog_->setContent(content);
    QObject::connect(dialog_, &OpEditDialog::ConfirmContent,
                     [this](const QString& text) { events_ << "confirm:" + text; });
    QObject::connect(dialog_, &QDialog::finished,
                     [this](int result) { events_ << QString("finished:%1").arg(result); });
    dialog_->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.data()));
    dialog_->activateWindow();
  }
  QPlainTextEdit* editor() const {
    return dialog_->findChild<QPlainTextEdit*>("content_line_edit");
  }
  void Click(const char* button) {
    QTest::mouseClick(dialog_->findChild<QPushButton*>(button), Qt::LeftButton);
  }

  QPointer<OpEditDialog> dialog_;
  QStringList events_;
};

TEST_F(OpEditDialogTest, ShowsTitleHintAndSelectedContent) {
  Open("你好");
  EXPECT_EQ(dialog_->findChild<QLabel*>("op_title")->text(), "修改名称");
  EXPECT_EQ(dialog_->findChild<QLabel*>("hint_label")->text(), "注：“-”表示延音");
  EXPECT_EQ(editor()->textCursor().selectedText(), "你好");
  EXPECT_EQ(editor()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(OpEditDialogTest, ConfirmingUntouchedEmitsTheInitialContentBeforeTheResult) {
  // Spaces at both ends and in the middle must come back untouched, so confirming does not trim.
  Open("  啦 啦-  ");
  Click("confirm_bt");
  EXPECT_EQ(events_, QStringList({"confirm:  啦 啦-  ", "finished:1"}));
}

TEST_F(OpEditDialogTest, ReturnInsertsALineBreakAndOnlyConfirmConfirms) {
  Open("old");
  // The opening text is selected, so "ab" replaces "old". Return then adds a line break instead of
  // confirming, and " c " keeps its spaces, which gives "ab\n c ".
  QTest::keyClicks(editor(), "ab");
  QTest::keyClick(editor(), Qt::Key_Return);
  QTest::keyClicks(editor(), " c ");
  EXPECT_TRUE(events_.isEmpty());
  Click("confirm_bt");
  EXPECT_EQ(events_, QStringList({"confirm:ab\n c ", "finished:1"}));
}

TEST_F(OpEditDialogTest, MaxLenLimitsNothing) {
  Open(QString());
  // Despite the limit of 5, all ten typed digits reach the confirm signal.
  dialog_->setMaxLen(5);
  QTest::keyClicks(editor(), "0123456789");
  Click("confirm_bt");
  EXPECT_EQ(events_, QStringList({"confirm:0123456789", "finished:1"}));
}

TEST_F(OpEditDialogTest, EmptiedEditorConfirmsAnEmptyText) {
  Open("abc");
  // One Delete empties the editor because the whole text is selected on opening.
  QTest::keyClick(editor(), Qt::Key_Delete);
  Click("confirm_bt");
  EXPECT_EQ(events_, QStringList({"confirm:", "finished:1"}));
}

TEST_F(OpEditDialogTest, CancelAndEscapeEmitNothing) {
  Open("abc");
  Click("cancel_bt");
  EXPECT_EQ(events_, QStringList({"finished:0"}));
  // Both dialogs of this test record into the same list, so the first result is cleared before the
  // second is opened.
  events_.clear();
  Open("abc");
  QTest::keyClick(dialog_.data(), Qt::Key_Escape);
  EXPECT_EQ(events_, QStringList({"finished:0"}));
}

struct SaveCase {
  const char* name;
  ModalAnswerer::Answer answer;
  // 1 means save, 0 means discard and -1 means the prompt was called off.
  int result;
};

class SaveTipsAnswerTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveTipsAnswerTest, GivesItsResultCode) {
  QPointer<SaveTipsDialog> dialog = new SaveTipsDialog(nullptr);
  // Queued before exec(), which blocks until the prompt is answered.
  ModalAnswerer answerer({GetParam().answer});
  EXPECT_EQ(dialog->exec(), GetParam().result);
  EXPECT_TRUE(answerer.unanswered().isEmpty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

// Cancel and Escape give -1 because 0, the usual rejected result, already stands for discarding
// here.
INSTANTIATE_TEST_SUITE_P(Answers, SaveTipsAnswerTest,
                         ::testing::Values(SaveCase{"save", ModalAnswerer::Press("保存"), 1},
                                           SaveCase{"discard", ModalAnswerer::Press("不保存"), 0},
                                           SaveCase{"cancel", ModalAnswerer::Press("取消"), -1},
                                           SaveCase{"escape", ModalAnswerer::Escape(), -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTipsDialogTest, ClosingTheWindowKeepsEditing) {
  auto* dialog = new SaveTipsDialog(nullptr);
  QSignalSpy finished(dialog, &QDialog::finished);
  dialog->open();
  // Closing the window sends finished before close() returns, so the spy can be read straight
  // away.
  dialog->close();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), SaveTipsDialog::kKeepEditing);
}

}  // namespace
}  // namespace cantiva
