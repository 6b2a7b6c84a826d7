#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace cantiva {

// A modal notice with one line of text and "确认" / "取消". Without SetContent it asks whether
// an existing file of the same name may be overwritten. The answer is the standard result
// (1 after "确认", 0 after "取消", the close button or Escape); deleted once closed.
class CommonConfirmDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CommonConfirmDialog(QWidget* parent = nullptr);

  void SetContent(const QString& text);
  // Leaves "确认" as the only button.
  void HideCancel();

 public slots:
  void OnConfirm();
  void OnCancel();

 private:
  QLabel* label_2_;
  QPushButton* cancel_bt_;
  QPushButton* post_bt_;
};

}  // namespace cantiva
