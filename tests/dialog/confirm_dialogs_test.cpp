/*
 * Checks two confirmation dialogs: their texts, their buttons and the result codes they finish
 * with. One kind is run with exec(), which blocks, so its answer is queued in a ModalAnswerer
 * beforehand; the other is opened with open() and then clicked by the test itself. Tests that
 * finish a dialog allocate it on the heap, watch it through a QPointer and expect it to be gone
 * after the posted deletions are delivered. Tests that just inspect one keep it on the stack.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "modal_answerer.h"
#include "view/dialog/confirm/common_confirm_dialog.h"
#include "view/dialog/confirm/op_sel_dialog.h"

namespace cantiva {
namespace {

using test::ModalAnswerer;

// isVisibleTo() asks whether a button would show whenever the dialog does, so a button that was
// hidden explicitly drops out even if the dialog itself is not on screen.
QList<QPushButton*> VisibleButtons(QWidget* dialog) {
  QList<QPushButton*> shown;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->isVisibleTo(dialog)) shown.append(button);
  }
  return shown;
}

TEST(CommonConfirmDialogTest, AsksTheOverwriteQuestionUnderItsTitle) {
  CommonConfirmDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "提示");
  EXPECT_EQ(dialog.findChild<QLabel*>("label_2")->text(), "已存在同名文件，是否进行覆盖？");
  EXPECT_TRUE(dialog.isModal());
  EXPECT_EQ(dialog.size(), QSize(340, 146));
  dialog.SetContent("检测到VST插件更新，点击授予安装权限");
  EXPECT_EQ(dialog.findChild<QLabel*>("label_2")->text(), "检测到VST插件更新，点击授予安装权限");
}

struct ConfirmCase {
  const char* name;
  // Hidden before the dialog runs, which leaves Escape as the way to refuse.
  bool hide_cancel;
  ModalAnswerer::Answer answer;
  // 1 is QDialog::Accepted and 0 is QDialog::Rejected.
  int result;
};

class CommonConfirmAnswerTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(CommonConfirmAnswerTest, GivesTheStandardResultAndIsDeleted) {
  const ConfirmCase& c = GetParam();
  QPointer<CommonConfirmDialog> dialog = new CommonConfirmDialog(nullptr);
  if (c.hide_cancel) dialog->HideCancel();
  // Connected before exec(), because the signal fires while exec() is still running.
  QSignalSpy accepted(dialog.data(), &QDialog::accepted);
  // Has to exist before exec(), which does not return until something answers the dialog.
  ModalAnswerer answerer({c.answer});
  const int result = dialog->exec();
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(accepted.count(), c.result == 1 ? 1 : 0);
  EXPECT_TRUE(answerer.unanswered().isEmpty());
  // deleteLater() just posts an event, and no outer event loop runs here to deliver it. The null
  // receiver delivers the pending deletions of all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

// The lambda turns each case name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, CommonConfirmAnswerTest,
    ::testing::Values(ConfirmCase{"confirm", false, ModalAnswerer::Press("确认"), 1},
                      ConfirmCase{"cancel", false, ModalAnswerer::Press("取消"), 0},
                      ConfirmCase{"escape", false, ModalAnswerer::Escape(), 0},
                      ConfirmCase{"confirm_alone", true, ModalAnswerer::Press("确认"), 1},
                      ConfirmCase{"escape_alone", true, ModalAnswerer::Escape(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommonConfirmDialogTest, HideCancelLeavesOneButton) {
  CommonConfirmDialog dialog;
  dialog.show();
  ASSERT_EQ(VisibleButtons(&dialog).size(), 2);
  dialog.HideCancel();
  const QList<QPushButton*> shown = VisibleButtons(&dialog);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.first()->text(), "确认");
}

TEST(OpSelDialogTest, SetTitleChangesTheCopyNotTheVisibleTitle) {
  OpSelDialog dialog("恢复工程文件", "检测到程序意外退出，是否打开并恢复上次编辑的工程文件？");
  EXPECT_EQ(dialog.findChild<QLabel*>("op_title")->text(), "恢复工程文件");
  EXPECT_EQ(dialog.findChild<QLabel*>("op_content")->text(),
            "检测到程序意外退出，是否打开并恢复上次编辑的工程文件？");
  // The setters change what the getters return, while both labels go on showing the constructor's
  // texts.
  dialog.setTitle("新标题");
  dialog.setContent("新内容");
  EXPECT_EQ(dialog.getTitle(), "新标题");
  EXPECT_EQ(dialog.getContent(), "新内容");
  EXPECT_EQ(dialog.findChild<QLabel*>("op_title")->text(), "恢复工程文件");
  EXPECT_EQ(dialog.findChild<QLabel*>("op_content")->text(),
            "检测到程序意外退出，是否打开并恢复上次编辑的工程文件？");
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
}

struct OpenCase {
  const char* name;
  const char* button;  // null: Escape
  int result;
};

class OpSelOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpSelOpenTest, FinishesWithTheStandardResult) {
  QPointer<OpSelDialog> dialog = new OpSelDialog("恢复工程文件", "是否恢复？", nullptr);
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  dialog->open();
  // open() returns at once, so the window must be on screen before input is sent to it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  if (GetParam().button != nullptr) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(GetParam().button), Qt::LeftButton);
  } else {
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
  }
  // Fatal, because reading first() from an empty spy below would be invalid.
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), GetParam().result);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

INSTANTIATE_TEST_SUITE_P(Answers, OpSelOpenTest,
                         ::testing::Values(OpenCase{"confirm", "confirm_bt", 1},
                                           OpenCase{"cancel", "cancel_bt", 0},
                                           OpenCase{"escape", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantiva
