/*
 * Builds a fixed-size confirmation dialog in code: a title above a frame that holds the question,
 * the check box and the two buttons. The buttons only end the dialog as accepted or rejected.
 * Deleting anything is left to the caller, who learns the check box state from
 * IsDeleteLocalFile().
 */
#include "view/home/works/delete_work_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kFrameMaximum{360, 150};
// The right margin is 0, so the buttons keep their distance from the edge through kButtonRightGap
// instead.
constexpr QMargins kFrameMargins{40, 24, 0, 19};
constexpr QSize kQuestionSize{180, 16};
constexpr QSize kCheckBoxMaximum{130, 16};
constexpr int kQuestionSpacing = 16;
constexpr int kButtonSpacing = 20;
constexpr int kButtonRightGap = 19;

}  // namespace

DeleteWorkDialog::DeleteWorkDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DeleteWorkDialog");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // With no window frame, whatever the style sheet leaves unpainted shows what lies behind the
  // dialog.
  setAttribute(Qt::WA_TranslucentBackground);
  // The dialog is gone soon after it closes, and exec() deletes it before returning. Read
  // IsDeleteLocalFile() while handling accepted(), not later through a kept pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kSize);
  setStyleSheet(theme::StyleSheet("delete_work_dialog"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* title = new QLabel(QString::fromUtf8("删除工程"), this);
  title->setObjectName("title_");
  title->setFixedSize(kSize.width(), theme::kDialogTitleHeight);
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 0);

  auto* frame = new QFrame(this);
  frame->setObjectName("dialag_frame_");
  frame->setMaximumSize(kFrameMaximum);
  grid->addWidget(frame, 1, 0);
  auto* body = new QVBoxLayout(frame);
  body->setContentsMargins(kFrameMargins);
  body->setSpacing(0);
  auto* question = new QVBoxLayout();
  question->setSpacing(kQuestionSpacing);
  auto* tip = new QLabel(QString::fromUtf8("您确定要删除选中的工程记录吗？"), frame);
  tip->setObjectName("top_tip_");
  tip->setFixedSize(kQuestionSize);
  question->addWidget(tip);
  delete_cbx_ = new QCheckBox(QString::fromUtf8("  同时删除本地文件"), frame);
  delete_cbx_->setObjectName("delete_cbx_");
  delete_cbx_->setMaximumSize(kCheckBoxMaximum);
  question->addWidget(delete_cbx_);
  body->addLayout(question);
  // Takes up the spare height, which keeps the question at the top and the buttons at the bottom.
  body->addStretch();

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(0);
  buttons->addStretch();
  cancel_btn_ = new QPushButton(QString::fromUtf8("取消"), frame);
  cancel_btn_->setObjectName("cancel_btn_");
  cancel_btn_->setFixedSize(theme::kDialogButtonSize);
  ok_btn_ = new QPushButton(QString::fromUtf8("确认"), frame);
  ok_btn_->setObjectName("ok_btn_");
  ok_btn_->setFixedSize(theme::kDialogButtonSize);
  buttons->addWidget(cancel_btn_);
  buttons->addSpacing(kButtonSpacing);
  buttons->addWidget(ok_btn_);
  buttons->addSpacing(kButtonRightGap);
  body->addLayout(buttons);

  connect(ok_btn_, &QPushButton::clicked, this, &DeleteWorkDialog::OnMakeSure);
  connect(cancel_btn_, &QPushButton::clicked, this, &DeleteWorkDialog::OnCancel);
}

void DeleteWorkDialog::OnMakeSure() { accept(); }

void DeleteWorkDialog::OnCancel() { reject(); }

}  // namespace cantiva
