/*
 * Shows a folder in a read-only field beside a button and lets the user pick another. The field's
 * text is the only copy of the folder: folder() reads it and setFolder() writes it, without
 * checking that the folder exists.
 */
#include "view/dialog/common/folder_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "view/common/file_chooser/file_chooser.h"

namespace cantiva {

namespace {

constexpr char kFolderIcon[] = ":/img/tips/open_file";
constexpr QSize kFolderIconSize{14, 14};
constexpr QSize kFolderButtonSize{24, 24};
constexpr int kLabelWidth = 60;

}  // namespace

FolderRow::FolderRow(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(tr("存储位置"), this);
  label->setObjectName("folder_label");
  label->setProperty("dialogText", true);
  label->setFixedWidth(kLabelWidth);
  path_edit_ = new QLineEdit(this);
  path_edit_->setObjectName("path_edit");
  path_edit_->setReadOnly(true);
  folder_bt_ = new QPushButton(this);
  folder_bt_->setObjectName("folder_bt");
  folder_bt_->setIcon(QIcon(kFolderIcon));
  folder_bt_->setIconSize(kFolderIconSize);
  folder_bt_->setFixedSize(kFolderButtonSize);
  folder_bt_->setAutoDefault(false);
  row->addWidget(label);
  row->addWidget(path_edit_, 1);
  row->addWidget(folder_bt_);
}

QString FolderRow::folder() const { return path_edit_->text(); }

void FolderRow::setFolder(const QString& folder) { path_edit_->setText(folder); }

void FolderRow::ChooseFolder() {
  // The chooser is given the enclosing dialog, through window(), and an empty answer means that
  // nothing was chosen, so the shown folder stays.
  const QString chosen =
      FileChooser::instance()->ChooseFolder(window(), tr("选择导出目录"), folder());
  if (!chosen.isEmpty()) setFolder(chosen);
}

}  // namespace cantiva
