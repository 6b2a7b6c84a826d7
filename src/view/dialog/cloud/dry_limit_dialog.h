#pragma once

#include <QDialog>

namespace cantiva {

// The notice shown instead of a cloud tool when the audio is not 5 to 300 seconds long:
// "重选文件" accepts, "取消" rejects. A framed dialog titled "提示", deleted when closed.
class DryLimitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DryLimitDialog(QWidget* parent = nullptr);

 public slots:
  void OnConfirm();
  void OnCancel();
};

}  // namespace cantiva
