#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace cantiva {

// Asks for the acceptance of the user agreement and the privacy policy before a login.
// Accepted by "同意并继续" once the box is ticked; rejected by "不同意并退出" or Escape.
// The links open the documents in the browser and leave the dialog open.
class UserAgreementDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 360;
  static constexpr int kFirstHeight = 216;

  explicit UserAgreementDialog(QWidget* parent = nullptr);

 public slots:
  void onBt1Click();
  void onBt2Click();
  void onAgreementClick();
  void onPrivacyClick();
  void onCb1Check();

 private:
  void BuildForm();

  QCheckBox* agree_cb_ = nullptr;
  QPushButton* agree_bt_ = nullptr;
  QPushButton* refuse_bt_ = nullptr;
  QPushButton* agreement_bt_ = nullptr;
  QPushButton* privacy_bt_ = nullptr;
};

}  // namespace cantiva
