/*
 * Builds the login dialogs and the home window's account button in their signed-in and signed-out
 * looks, without a real login. Scoped overrides stand in for the browser and the current account
 * while a widget is being built, and end when its factory returns. The account objects are static,
 * so they outlive both the override and the button.
 */
#include "login_entries.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>

#include "models/account/user_account.h"
#include "url_opener/url_opener.h"
#include "util/scoped_instance_override.h"
#include "view/dialog/login/black_user_dialog.h"
#include "view/dialog/login/create_agreement1_dialog.h"
#include "view/dialog/login/login_dialog.h"
#include "view/dialog/login/login_new_dialog.h"
#include "view/dialog/login/user_agreement_dialog.h"
#include "view/home/login_button.h"

namespace cantiva::gallery {

namespace {

constexpr char kCodeText[] = "https://tunevale.example/qr?code=1";
constexpr QSize kButtonArea{260, 70};
// The home window's ground behind the button.
constexpr char kHomeGround[] = "#101216";

// Every state but loading first receives a code, so the failed and expired views are applied to a
// dialog that already holds one. The state is set last so that it has the final say.
std::unique_ptr<QWidget> QrLogin(LoginDialogContract::ViewInterface::TunevaleLoginStat state) {
  auto dialog = std::make_unique<LoginDialog>();
  dialog->InitView();
  if (state != LoginDialogContract::ViewInterface::kLoading) dialog->ShowQRResult(kCodeText);
  dialog->UpdateQRStateView(state);
  return dialog;
}

std::unique_ptr<QWidget> BrowserLogin() {
  // The picture needs the dialog, not the browser it would start.
  url_opener::ScopedHandler no_browser([](const QUrl&) { return true; });
  // The return value is constructed before no_browser is destroyed, so the handler is still in
  // place during the dialog's constructor and answers true without opening anything.
  return std::make_unique<LoginNewDialog>();
}

// The button on the home window's ground, in the container whose size it sets.
std::unique_ptr<QWidget> AccountButton(bool signed_in) {
  // Accounts of their own: only the service login and the name are set, none of which reaches
  // the credential store.
  static UserAccount signed_out_account;
  // A second account rather than a reset one: the signed-out picture stays signed out whichever
  // entry runs first.
  static UserAccount signed_in_account;
  UserAccount& account = signed_in ? signed_in_account : signed_out_account;
  if (signed_in) {
    account.setAfAccessToken(QStringLiteral("gallery"));
    account.setAfRefreshToken(QStringLiteral("gallery"));
    account.setTunevaleUnionId(QStringLiteral("gallery"));
    account.setTunevaleName(QStringLiteral("星河里的歌手小林"));
  }
  // Must come before the button is built, and covers the enter event below as well.
  ScopedInstanceOverride<UserAccount> scoped(&account);
  auto area = std::make_unique<QWidget>();
  area->setFixedSize(kButtonArea);
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, QColor(kHomeGround));
  area->setPalette(palette);
  auto* row = new QHBoxLayout(area.get());
  auto* container = new QWidget(area.get());
  auto* column = new QHBoxLayout(container);
  // Without margins the container is just as large as the button needs.
  column->setContentsMargins(0, 0, 0, 0);
  auto* button = new LoginButton(container);
  column->addWidget(button);
  // The alignment keeps the container at its own size in the middle; without it the layout would
  // stretch it over the area.
  row->addWidget(container, 0, Qt::AlignCenter);
  if (signed_in) {
    // As while the mouse is over it.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Delivered directly and handled before the call returns, so the real pointer's position does
    // not matter.
    QCoreApplication::sendEvent(button, &enter);
  }
  return area;
}

}  // namespace

// Nothing is built here: each widget is made when its entry's factory is called. The four QR
// entries differ only in the state they pass.
std::vector<GalleryEntry> LoginEntries() {
  using View = LoginDialogContract::ViewInterface;
  return {
      {"dialog_login_qr_loading", [] { return QrLogin(View::kLoading); }},
      {"dialog_login_qr_code", [] { return QrLogin(View::kCodeShown); }},
      {"dialog_login_qr_failed", [] { return QrLogin(View::kFailed); }},
      {"dialog_login_qr_expired", [] { return QrLogin(View::kExpired); }},
      {"dialog_login_browser", BrowserLogin},
      {"dialog_user_agreement", [] { return std::make_unique<UserAgreementDialog>(); }},
      {"dialog_create_agreement", [] { return std::make_unique<CreateAgreement1Dialog>(); }},
      {"dialog_black_user", [] { return std::make_unique<BlackUserDialog>(); }},
      {"login_button_signed_out", [] { return AccountButton(false); }},
      {"login_button_signed_in", [] { return AccountButton(true); }},
  };
}

}  // namespace cantiva::gallery
