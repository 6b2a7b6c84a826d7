#pragma once

#include <QDialog>
#include <memory>

#include "view/dialog/login/login_dialog_contract.h"

class QLabel;
class QPushButton;

namespace cantiva {

class CvLoading1;
class LoginDialogPresenter;

// Signing in by scanning a code with the platform's app. Accepted once the platform's token
// pair is stored in the account; rejected when the user closes it, or after "手机号登录/注册",
// which is followed by PhoneLoginButtonClicked() so that the opener offers the browser login.
// The opener calls InitView(), InitData(), then open().
class LoginDialog : public QDialog, public LoginDialogContract::ViewInterface {
  Q_OBJECT

 public:
  static constexpr QSize kSize{360, 256};
  static constexpr int kCodeSide = 108;
  static constexpr int kCodeBorder = 4;

  explicit LoginDialog(QWidget* parent = nullptr);
  ~LoginDialog() override;

  void InitView() override;
  void InitData() override;
  void UpdateQRStateView(TunevaleLoginStat state) override;
  bool ShowQRResult(const QString& text) override;
  void AuthSuccess() override;

 signals:
  void PhoneLoginButtonClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  QWidget* BuildHintRow(QWidget* parent);
  void BuildCodeArea();

  std::unique_ptr<LoginDialogPresenter> presenter_;
  QPushButton* close_bt_ = nullptr;
  QPushButton* phone_login_bt_ = nullptr;
  QLabel* status_label_ = nullptr;
  QWidget* code_area_ = nullptr;
  QLabel* qr_code_label_ = nullptr;
  QWidget* overlay_ = nullptr;
  QLabel* refresh_label_ = nullptr;
  CvLoading1* loading_ = nullptr;
};

}  // namespace cantiva
