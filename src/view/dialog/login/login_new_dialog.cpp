/*
 * Signs the user in through the browser while a small waiting window is shown. The constructor
 * draws a state, builds the form and starts a loopback listener, then opens the login page with
 * the listener's port and the state in its redirect. When the browser comes back,
 * parseSocketData() checks the line against the state and stores the tokens, generateResponseStr()
 * supplies the page to show, and the listener's Answered() signal closes the dialog as accepted.
 * Cancelling closes the listener and rejects.
 */
#include "view/dialog/login/login_new_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "models/account/user_account.h"
#include "models/network/network_settings.h"
#include "url_opener/url_opener.h"
#include "view/common/loading/cv_loading1.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/login/login_request.h"

namespace cantiva {

namespace {

constexpr QSize kSpinnerSize{58, 58};
constexpr int kButtonStripHeight = 60;
constexpr int kButtonMargin = 20;
constexpr char kLoginPath[] = "/union/login/";
// The address the listener binds: "localhost" may resolve to [::1], where another user could
// listen on the same port and receive the state and the tokens.
constexpr char kRedirect[] = "?redirect=http://127.0.0.1:";
constexpr char kCrLf[] = "\r\n";

// The response header names no charset, so the meta tag is what tells the browser to read these
// bytes as UTF-8.
constexpr char kSuccessPage[] =
    "<!DOCTYPE html><html><head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<title>Authorization Successful</title>"
    "<style>body{margin:0}"
    ".box{position:absolute;top:50%;left:50%;margin-right:-50%;"
    "transform:translate(-50%,-50%)}"
    "h1{text-align:center;font-size:200%}p{text-align:center;font-size:150%}</style>"
    "</head><body><div class=\"box\"><h1>认证成功</h1>"
    "<p>你可以关闭此页面并返回 Tunevale·Cantiva</p></div></body></html>";

}  // namespace

// state_ is set in the initializer list because initServer() puts it into the address it opens.
// The form comes first as well, since cancel_bt_ is null until BuildForm() has run.
LoginNewDialog::LoginNewDialog(QWidget* parent, LocalTokenListener::PortDraw draw)
    : QDialog(parent), state_(NewLoginState()) {
  BuildForm();
  setWindowFlags(windowFlags() | Qt::Tool);
  dialog_parts::MakeFramelessTranslucent(this);
  connect(cancel_bt_, &QPushButton::clicked, this, &LoginNewDialog::cancel);
  initServer(draw);
}

void LoginNewDialog::BuildForm() {
  setObjectName("LoginNewDialog");
  setFixedSize(kSize);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget* strip =
      dialog_parts::MakePanel(dialog_parts::PanelKind::kTitleStrip, "title_widget", this);
  auto* strip_row = new QVBoxLayout(strip);
  strip_row->setContentsMargins(0, 0, 0, 0);
  QLabel* title = dialog_parts::MakeTitleLabel(QString::fromUtf8("Tunevale·Cantiva"),
                                               "login_title_label", strip);
  strip_row->addWidget(title);
  outer->addWidget(strip);

  QWidget* body = dialog_parts::MakePanel(dialog_parts::PanelKind::kBody, "body_widget", this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch();
  auto* spinner = new CvLoading1(body);
  spinner->setObjectName("loading_");
  spinner->setFixedSize(kSpinnerSize);
  column->addWidget(spinner, 0, Qt::AlignHCenter);
  QLabel* waiting = dialog_parts::MakeTextLabel(tr("等待服务器传回中"), "waiting_label", body);
  waiting->setAlignment(Qt::AlignCenter);
  column->addWidget(waiting);

  auto* strip_bottom = new QWidget(body);
  strip_bottom->setFixedHeight(kButtonStripHeight);
  auto* row = new QHBoxLayout(strip_bottom);
  row->setContentsMargins(0, 0, kButtonMargin, 0);
  row->addStretch();
  cancel_bt_ = dialog_parts::MakeButton(tr("取消"), dialog_parts::ButtonKind::kOther, "cancel_bt",
                                        strip_bottom);
  cancel_bt_->setAutoDefault(true);
  row->addWidget(cancel_bt_);
  column->addWidget(strip_bottom);
  outer->addWidget(body, 1);
  dialog_parts::ApplyDialogStyle(this);
}

void LoginNewDialog::initServer(const LocalTokenListener::PortDraw& draw) {
  listener_ = new LocalTokenListener(
      [this](const QByteArray& line) -> std::optional<QByteArray> {
        // An empty result makes the listener close just this connection and go on waiting, so an
        // unrelated request does not end the login.
        if (!parseSocketData(line)) return std::nullopt;
        return generateResponseStr(true);
      },
      this);
  // Answered() comes after the reply has been written, so the dialog does not close before the
  // browser has been sent its page.
  connect(listener_, &LocalTokenListener::Answered, this, [this] { closeLogin(true); });
  // When none of the drawn ports can be used, the browser is not opened; the user sees the toast
  // and leaves through the cancel button.
  if (!listener_->Listen(draw)) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, tr("登录失败，请重新尝试～"));
    return;
  }
  // The port is known only once Listen() has succeeded. For port 10001 the redirect ends in
  // ":10001/" followed by the state, which the browser sends back in its request line.
  url_opener::Open(QUrl(NetworkSettings::AppServiceUrl() + kLoginPath + kRedirect +
                        QString::number(listener_->port()) + QLatin1Char('/') + state_));
}

// A line that does not parse leaves the account untouched. A valid pair is stored before the reply
// is sent, so whoever reacts to the accepted dialog already finds the tokens in the account.
bool LoginNewDialog::parseSocketData(const QByteArray& request_line) {
  const std::optional<TunevaleTokenPair> pair = ParseTokenRequestLine(request_line, state_);
  if (!pair) return false;
  UserAccount::instance()->setTunevaleTokenInfo(pair->access_token, pair->refresh_token);
  return true;
}

// Without success the page is empty and the length 0, but the status line stays 200.
QByteArray LoginNewDialog::generateResponseStr(bool success) {
  const QByteArray page = success ? QByteArray(kSuccessPage) : QByteArray();
  const QByteArray date =
      QLocale::c()
          .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
          .toLatin1() +
      " GMT";
  return QByteArray("HTTP/1.1 200 OK") + kCrLf + "Date:" + date + kCrLf +
         "Server:cantiva3_local_server;charset=UTF-8" + kCrLf + "Content-type:text/html" + kCrLf +
         "Content-length:" + QByteArray::number(page.size()) + kCrLf + kCrLf + page;
}

void LoginNewDialog::cancel() {
  listener_->close();
  reject();
}

// On success the listener has already closed itself before replying, and closing it again does no
// harm.
void LoginNewDialog::closeLogin(bool success) {
  listener_->close();
  if (success) {
    accept();
  } else {
    reject();
  }
}

}  // namespace cantiva
