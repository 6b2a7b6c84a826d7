// Developer program: starts the settings store, the network client and the rendering client
// as the editor does, restores the editor's saved sign-in and opens the internal
// rendering-server picker; it ends when the picker closes.
#include <QApplication>

#include "dev_tools/internal_server/internal_server_sel_dialog.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral("1.2.2"));
  cantiva::ModelProvider* hub = cantiva::ModelProvider::instance();
  QObject::connect(hub, &cantiva::ModelProvider::SnNetworkInitSuccess, hub,
                   [hub] { hub->InitGrpc(); });
  QObject::connect(hub, &cantiva::ModelProvider::SnGrpcInitSuccess, hub, [] {
    cantiva::UserAccount::instance()->RestoreSavedSignIn();
    auto* picker = new cantiva::InternalServerSelDialog(nullptr);
    QObject::connect(picker, &QDialog::finished, qApp, &QCoreApplication::quit);
    picker->show();
  });
  hub->InitLocalSave();
  hub->InitNetwork();
  const int status = QApplication::exec();
  hub->SlRelease();
  return status;
}
