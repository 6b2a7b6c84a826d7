/*
 * Builds a frameless text prompt: a title, a plain text editor and a bottom row with a hint and
 * two buttons. The setters fill the widgets directly and no copy of the text is kept, so what
 * confirm() emits is whatever the editor holds at that moment. Confirming sends the text by signal
 * and then accepts; cancelling just rejects.
 */
#include "view/dialog/edit/op_edit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{500, 250};
constexpr int kTitleLeftMargin = 16;
constexpr QSize kTitleMinSize{360, 30};
constexpr QSize kTitleMaxSize{500, 30};
constexpr int kBottomRowHeight = 60;
constexpr int kBottomRowSpacing = 20;
constexpr int kBottomRowMargin = 20;

}  // namespace

OpEditDialog::OpEditDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("OpEditDialog");
  setFixedSize(kDialogSize);
  dialog_parts::MakeFramelessTranslucent(this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* frame = new QWidget(this);
  frame->setObjectName("op_edit_frame");
  frame->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* title_row = new QWidget(frame);
  title_row->setFixedWidth(kDialogSize.width());
  auto* title_layout = new QHBoxLayout(title_row);
  title_layout->setContentsMargins(kTitleLeftMargin, 0, 0, 0);
  // A default title, shown until the caller sets its own.
  op_title_ = dialog_parts::MakeTitleLabel(tr("询问弹窗"), "op_title", title_row);
  op_title_->setMinimumSize(kTitleMinSize);
  op_title_->setMaximumSize(kTitleMaxSize);
  title_layout->addWidget(op_title_);
  column->addWidget(title_row);

  content_line_edit_ = new QPlainTextEdit(frame);
  content_line_edit_->setObjectName("content_line_edit");
  // Turns off the editor's own right-click menu; the keyboard shortcuts for copy and paste still
  // work.
  content_line_edit_->setContextMenuPolicy(Qt::NoContextMenu);
  // The editor alone has a stretch factor, so it takes the height left by the title and the
  // 60-pixel bottom row: about 160 of 250.
  column->addWidget(content_line_edit_, 1);

  auto* bottom = new QWidget(frame);
  bottom->setObjectName("op_bottom_widget");
  bottom->setFixedHeight(kBottomRowHeight);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(kBottomRowMargin, 0, kBottomRowMargin, 0);
  row->setSpacing(kBottomRowSpacing);
  hint_label_ = new QLabel(bottom);
  hint_label_->setObjectName("hint_label");
  // Fixed to plain text, so a hint that contains tags is shown literally rather than rendered as
  // markup.
  hint_label_->setTextFormat(Qt::PlainText);
  row->addWidget(hint_label_);
  row->addStretch();
  auto* cancel_bt =
      dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt", bottom);
  auto* confirm_bt = dialog_parts::MakeButton(tr("确定"), dialog_parts::ButtonKind::kConfirm,
                                              "confirm_bt", bottom);
  row->addWidget(cancel_bt);
  row->addWidget(confirm_bt);
  column->addWidget(bottom);

  dialog_parts::ApplyDialogStyle(this);
  connect(confirm_bt, &QPushButton::clicked, this, &OpEditDialog::confirm);
  connect(cancel_bt, &QPushButton::clicked, this, &OpEditDialog::cancel);
}

void OpEditDialog::setTitle(const QString& title) { op_title_->setText(title); }

void OpEditDialog::setContent(const QString& content) {
  // Replacing the whole text also clears the undo history, so undo cannot bring back what stood
  // there before.
  content_line_edit_->setPlainText(content);
  content_line_edit_->selectAll();
  content_line_edit_->setFocus();
}

void OpEditDialog::setHint(const QString& hint) { hint_label_->setText(hint); }

void OpEditDialog::setMaxLen(int /*max_len*/) {}

void OpEditDialog::confirm() {
  // The signal goes out before accept(), so directly connected receivers finish while the dialog
  // is still open. It is emitted for an empty or unchanged text as well.
  emit ConfirmContent(content_line_edit_->toPlainText());
  accept();
}

void OpEditDialog::cancel() { reject(); }

}  // namespace cantiva
