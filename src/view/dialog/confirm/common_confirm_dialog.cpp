/*
 * Asks a yes-or-no question in a modal dialog with an ordinary window frame and reports the answer
 * as its result. The text starts as the overwrite question, and callers may change it or drop the
 * cancel button for a plain notice.
 */
#include "view/dialog/confirm/common_confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"

namespace cantiva {

namespace {

// Of the 146 px height the text takes 100, which leaves 46 for the button row: its 24 px bottom
// margin and 22 for the buttons.
constexpr QSize kDialogSize{340, 146};
constexpr int kTextAreaHeight = 100;
constexpr int kButtonRowMaxHeight = 54;
constexpr int kButtonRowMargin = 24;
constexpr int kButtonSpacing = 20;

}  // namespace

CommonConfirmDialog::CommonConfirmDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CommonConfirmDialog");
  setFixedSize(kDialogSize);
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("提示"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget* panel = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "widget", this);
  panel->setMaximumWidth(kDialogSize.width());
  outer->addWidget(panel);

  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  label_2_ = dialog_parts::MakeTextLabel(tr("已存在同名文件，是否进行覆盖？"), "label_2", panel);
  // MakeTextLabel leaves the alignment at Qt's default, so centring is set here.
  label_2_->setAlignment(Qt::AlignCenter);
  label_2_->setFixedHeight(kTextAreaHeight);
  column->addWidget(label_2_);

  auto* row_widget = new QWidget(panel);
  row_widget->setMaximumHeight(kButtonRowMaxHeight);
  auto* row = new QHBoxLayout(row_widget);
  row->setContentsMargins(0, 0, kButtonRowMargin, kButtonRowMargin);
  row->setSpacing(kButtonSpacing);
  row->addStretch();
  cancel_bt_ = dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt",
                                        row_widget);
  post_bt_ = dialog_parts::MakeButton(tr("确认"), dialog_parts::ButtonKind::kConfirm, "post_bt",
                                      row_widget);
  row->addWidget(cancel_bt_, 0, Qt::AlignVCenter);
  row->addWidget(post_bt_, 0, Qt::AlignVCenter);
  column->addWidget(row_widget);

  dialog_parts::ApplyDialogStyle(this);
  connect(post_bt_, &QPushButton::clicked, this, &CommonConfirmDialog::OnConfirm);
  connect(cancel_bt_, &QPushButton::clicked, this, &CommonConfirmDialog::OnCancel);
}

// Shown as plain text, since MakeTextLabel sets that format; markup in it is not interpreted.
void CommonConfirmDialog::SetContent(const QString& text) { label_2_->setText(text); }

// The stretch at the start of the row keeps the confirm button at the right. Escape and the
// window's close button still reject.
void CommonConfirmDialog::HideCancel() { cancel_bt_->hide(); }

void CommonConfirmDialog::OnConfirm() { accept(); }

void CommonConfirmDialog::OnCancel() { reject(); }

}  // namespace cantiva
