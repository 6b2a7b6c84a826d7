#pragma once

#include <QDialog>

#include "view/dialog/login/local_token_listener.h"

class QPushButton;

namespace cantiva {

// Signing in on the account service's page in the system browser, which sends the browser
// back to a one-shot listener on this machine with the platform's token pair. Accepted once
// the pair is stored in the account; rejected by "取消" or Escape. There is no time limit on
// the wait for the browser.
class LoginNewDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kSize{360, 180};

  explicit LoginNewDialog(QWidget* parent = nullptr,
                          LocalTokenListener::PortDraw draw = &LocalTokenListener::RandomPort);

  // Stores the token pair of the redirect's request line; true when stored.
  bool parseSocketData(const QByteArray& request_line);
  // The reply to the browser, with the success page when |success|.
  static QByteArray generateResponseStr(bool success);

 public slots:
  void cancel();

 private:
  void BuildForm();
  void initServer(const LocalTokenListener::PortDraw& draw);
  void closeLogin(bool success);

  // Names the login this dialog started; the redirect must carry it.
  const QString state_;
  LocalTokenListener* listener_ = nullptr;
  QPushButton* cancel_bt_ = nullptr;
};

}  // namespace cantiva
