#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace cantiva {

// Asks before work records are deleted, with the choice to move the project files to the
// trash as well. Frameless, deletes itself when closed.
class DeleteWorkDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kSize{360, 180};

  explicit DeleteWorkDialog(QWidget* parent = nullptr);

  bool IsDeleteLocalFile() const { return delete_cbx_->isChecked(); }

 public slots:
  void OnMakeSure();
  void OnCancel();

 private:
  QCheckBox* delete_cbx_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
  QPushButton* ok_btn_ = nullptr;
};

}  // namespace cantiva
