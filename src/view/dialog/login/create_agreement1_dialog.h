#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace cantiva {

// The notice on real-name records and the labelling of deep-synthesis works, shown before
// the editor opens. "我已知悉" accepts; with "下次不再提醒" ticked it then emits haveShowClick().
class CreateAgreement1Dialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kSize{360, 260};

  explicit CreateAgreement1Dialog(QWidget* parent = nullptr);

 signals:
  void haveShowClick();

 private:
  QCheckBox* remind_cb_ = nullptr;
  QPushButton* know_bt_ = nullptr;
};

}  // namespace cantiva
