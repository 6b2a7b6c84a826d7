/*
 * Offers two ways of importing into a filled track and leaves acting on them to the caller, who
 * reads the ticks through isCheck1 and isCheck2. Both boxes start unticked and confirming does not
 * check them, so the caller has to handle none, one or both being set.
 */
#include "view/dialog/midi/import_pre_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{320, 200};
constexpr int kBodyMargin = 20;

}  // namespace

ImportPreDialog::ImportPreDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportPreDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  // Keeps the flags already set by MakeFramelessTranslucent and adds the tool window type.
  setWindowFlags(windowFlags() | Qt::Tool);
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("导入"));
  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, 0, 0);
  auto* text = new QLabel(tr("当前选中轨道内已有内容"), panels.body);
  text->setProperty("dialogText", true);
  column->addWidget(text);
  clear_track_ = new QCheckBox(tr("清空当前轨道并导入"), panels.body);
  clear_track_->setObjectName("clear_track_box");
  new_track_ = new QCheckBox(tr("新建空轨道并导入"), panels.body);
  new_track_->setObjectName("new_track_box");
  column->addWidget(clear_track_);
  column->addWidget(new_track_);
  column->addStretch();
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确定"));
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);
  connect(buttons.confirm, &QPushButton::clicked, this, &ImportPreDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &ImportPreDialog::onCancel);
}

// Whether the current track is to be cleared before the import.
bool ImportPreDialog::isCheck1() const { return clear_track_->isChecked(); }

// Whether the import is to go to a new, empty track.
bool ImportPreDialog::isCheck2() const { return new_track_->isChecked(); }

void ImportPreDialog::onPost() { accept(); }

void ImportPreDialog::onCancel() { reject(); }

}  // namespace cantiva
