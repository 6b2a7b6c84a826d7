#pragma once

#include <QDateTime>
#include <QString>

#include "view/dialog/login/login_dialog_contract.h"

namespace cantiva {

class UiTimer;

// Gets a login code from the music platform and polls its state once a second until the
// code is confirmed, refused or 300 s old. The anonymous login's temporary token is asked
// for once and kept, so a refresh only asks for a new code. The timer and the time come
// from UiClock.
class LoginDialogPresenter : public LoginDialogContract::PresenterInterface {
  Q_OBJECT

 public:
  static constexpr int kCodeLifetimeSeconds = 300;
  static constexpr int kPollIntervalMs = 1000;
  // Poll answers of the platform.
  static constexpr int kStatusExpired = 800;
  static constexpr int kStatusConfirmed = 803;
  static constexpr int kStatusRefused = 804;

  explicit LoginDialogPresenter(LoginDialogContract::ViewInterface* view);

  void LoadData() override;
  void InitSn() override;
  void RefreshQRCode() override;
  void ReleaseSources() override;

 public slots:
  void SlLoginByTunevaleAnonymousSuccess(const QString& temp_access_token);
  void SlRefreshTunevaleQRSuccess(const QString& url, const QString& key);
  void SlQueryQRResultSuccess(const QString& message, int status);
  void SlGetQRCodeFail(const QString& text);
  void SlRollQueryQRResult();

 private:
  const int code_lifetime_s_ = kCodeLifetimeSeconds;
  QString temp_access_token_;
  QString key_;
  QDateTime expire_time_;
  UiTimer* timer_;
  LoginDialogContract::ViewInterface* view_;
};

}  // namespace cantiva
