/*
 * Shows a fixed notice in an ordinary window frame, borrowing only the button row and style of
 * titled_frame. It neither measures the audio nor opens a file chooser; the caller acts on the
 * dialog's result.
 */
#include "view/dialog/cloud/dry_limit_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{320, 130};
constexpr int kMessageMargin = 20;

}  // namespace

DryLimitDialog::DryLimitDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DryLimitDialog");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("提示"));
  setFixedSize(kDialogSize);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, kMessageMargin, 0, 0);
  auto* message = new QLabel(tr("仅支持5~300s之间的音频文件"), this);
  message->setObjectName("message_label");
  message->setAlignment(Qt::AlignCenter);
  // The stretch gives the message all the height the button row leaves, which keeps the buttons at
  // the foot.
  column->addWidget(message, 1);
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(this, tr("重选文件"));
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);

  connect(buttons.confirm, &QPushButton::clicked, this, &DryLimitDialog::OnConfirm);
  connect(buttons.cancel, &QPushButton::clicked, this, &DryLimitDialog::OnCancel);
}

void DryLimitDialog::OnConfirm() { accept(); }

void DryLimitDialog::OnCancel() { reject(); }

}  // namespace cantiva
