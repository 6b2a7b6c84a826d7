/*
 * Offers three ways out of an unsaved project and reports the choice as the dialog's result code.
 * Saving and discarding call done() with their own codes, while the other ways of leaving meet in
 * reject(), which is overridden to return a third code. Nothing is saved or discarded here; the
 * caller acts on the result.
 */
#include "view/dialog/edit/save_tips_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 180};
constexpr int kTitleLeftMargin = 16;
constexpr int kTextHeight = 90;
constexpr int kTextMargin = 40;
constexpr int kButtonSpacing = 20;
constexpr int kButtonRowMargin = 20;

}  // namespace

SaveTipsDialog::SaveTipsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("SaveTipsDialog");
  setFixedSize(kDialogSize);
  dialog_parts::MakeFramelessTranslucent(this);

  const dialog_parts::TitledPanels panels = dialog_parts::MakeTitledPanels(
      this, dialog_parts::MakeTitleLabel(tr("工程尚未保存"), "title_label", this),
      {"widget", "body_widget"});
  panels.title_row->setContentsMargins(kTitleLeftMargin, 0, 0, 0);
  QWidget* body = panels.body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QLabel* text = dialog_parts::MakeTextLabel(
      tr("工程尚未保存，您可以保存，或选择不保存直接退出，此操作无法撤销。"), "content_label",
      body);
  text->setFixedHeight(kTextHeight);
  text->setContentsMargins(kTextMargin, 0, kTextMargin, 0);
  text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  text->setWordWrap(true);
  column->addWidget(text);

  auto* row = new QHBoxLayout();
  row->setContentsMargins(kButtonRowMargin, 0, kButtonRowMargin, 0);
  row->setSpacing(kButtonSpacing);
  auto* not_save_bt =
      dialog_parts::MakeButton(tr("不保存"), dialog_parts::ButtonKind::kOther, "not_save_bt", body);
  auto* cancel_bt =
      dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt", body);
  auto* save_bt =
      dialog_parts::MakeButton(tr("保存"), dialog_parts::ButtonKind::kConfirm, "save_bt", body);
  row->addWidget(not_save_bt, 0, Qt::AlignLeft);
  // Separates "不保存" at the left from "取消" and "保存" at the right.
  row->addStretch();
  row->addWidget(cancel_bt);
  row->addWidget(save_bt);
  column->addLayout(row);
  column->addStretch();

  dialog_parts::ApplyDialogStyle(this);
  connect(save_bt, &QPushButton::clicked, this, [this] { done(kSave); });
  // kDiscard is 0, the same number as QDialog::Rejected, so callers should compare with the enum
  // and not read 0 as a cancel.
  connect(not_save_bt, &QPushButton::clicked, this, [this] { done(kDiscard); });
  connect(cancel_bt, &QPushButton::clicked, this, &SaveTipsDialog::reject);
}

// The base version would end with 0, which here means discard: Escape would then throw the work
// away. Ending with -1 keeps the two answers apart.
void SaveTipsDialog::reject() { done(kKeepEditing); }

}  // namespace cantiva
