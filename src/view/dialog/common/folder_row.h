#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace cantiva {

// "存储位置", the chosen folder (read-only) and the folder button of the export and tool
// dialogs. The owner connects folderButton() to its own slot, which calls ChooseFolder.
class FolderRow : public QWidget {
  Q_OBJECT

 public:
  explicit FolderRow(QWidget* parent);

  QString folder() const;
  void setFolder(const QString& folder);
  QPushButton* folderButton() const { return folder_bt_; }

  // Asks for a folder with the chooser, opened at the one shown; a choice replaces it,
  // cancelling keeps it.
  void ChooseFolder();

 private:
  QLineEdit* path_edit_;
  QPushButton* folder_bt_;
};

}  // namespace cantiva
