/*
 * Builds a small two-button question box in its constructor: a title, a wrapped text and a button
 * row. Each button's click goes to a slot that ends the dialog through accept() or reject(), so
 * the caller reads the answer from the ordinary dialog result. The frame, panels, buttons and
 * style come from dialog_parts, which leaves sizes, texts and wiring to this code.
 */
#include "view/dialog/confirm/op_sel_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 180};
// With the minimum width of 360 this leaves 26 pixels for the box to widen. The height has no
// maximum, so a long wrapped text can make the box taller.
constexpr int kMaxWidth = 386;
constexpr QSize kTitleSize{360, 30};
constexpr int kContentMinHeight = 90;
constexpr QMargins kContentMargins{40, 24, 40, 24};
// The parts add up to the dialog's height of 180: title 30, text at least 90, this row at least
// 60.
constexpr int kButtonRowMinHeight = 60;
constexpr int kButtonSpacing = 20;
constexpr int kButtonRowRightMargin = 20;

}  // namespace

OpSelDialog::OpSelDialog(const QString& title, const QString& content, QWidget* parent)
    : QDialog(parent), title_(title), content_(content) {
  setObjectName("OpSelDialog");
  resize(kDialogSize);
  setMinimumSize(kDialogSize);
  setMaximumWidth(kMaxWidth);
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);

  QLabel* op_title = dialog_parts::MakeTitleLabel(title, "op_title", this);
  op_title->setFixedSize(kTitleSize);
  QWidget* body =
      dialog_parts::MakeTitledPanels(this, op_title, {"widget", "op_content_widget"}).body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QLabel* op_content = dialog_parts::MakeTextLabel(content, "op_content", body);
  op_content->setMinimumHeight(kContentMinHeight);
  op_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  op_content->setWordWrap(true);
  op_content->setContentsMargins(kContentMargins);
  column->addWidget(op_content);

  auto* bottom = new QWidget(body);
  bottom->setObjectName("op_bottom_widget");
  bottom->setMinimumHeight(kButtonRowMinHeight);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(0, 0, kButtonRowRightMargin, 0);
  row->setSpacing(kButtonSpacing);
  // The stretch precedes the buttons, so it takes the spare width and keeps them at the right end.
  row->addStretch();
  auto* cancel_bt =
      dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt", bottom);
  auto* confirm_bt = dialog_parts::MakeButton(tr("确定"), dialog_parts::ButtonKind::kConfirm,
                                              "confirm_bt", bottom);
  row->addWidget(cancel_bt, 0, Qt::AlignVCenter);
  row->addWidget(confirm_bt, 0, Qt::AlignVCenter);
  column->addWidget(bottom);

  dialog_parts::ApplyDialogStyle(this);
  connect(confirm_bt, &QPushButton::clicked, this, &OpSelDialog::confirm);
  connect(cancel_bt, &QPushButton::clicked, this, &OpSelDialog::cancel);
}

void OpSelDialog::confirm() { accept(); }

// Escape calls reject() directly, so work added to this slot would not run for it.
void OpSelDialog::cancel() { reject(); }

}  // namespace cantiva
