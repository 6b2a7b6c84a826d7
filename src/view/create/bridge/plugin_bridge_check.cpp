#include "view/create/bridge/plugin_bridge_check.h"

#include <QFileInfo>
#include <QWidget>

#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "view/create/bridge/plugin_bridge_installer.h"
#include "view/create/bridge/plugin_bridge_setup.h"
#include "view/dialog/confirm/common_confirm_dialog.h"

namespace cantiva {

QDialog* MakePluginBridgeOffer() {
  auto* offer = new CommonConfirmDialog(nullptr);
  offer->setModal(false);
  offer->HideCancel();
  offer->SetContent(QObject::tr("检测到VST插件更新，点击授予安装权限"));
  return offer;
}

void CheckPluginBridge(QWidget* window) {
  const QString kept = PluginBridgeInstaller::KeptPackagePath();
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Temp zip file: " << kept.toStdString();
  const PluginBridgeSetup* setup = PluginBridgeSetup::instance();
  const bool same = PathUtils::CompareFileMD5(kept, PathUtils::GetFileMd5(setup->carried_package));
  if (same && QFileInfo::exists(setup->installed_bundle)) {
    MODEL_LOG(INFO, LOG_CAT_CREATE) << "Same zip file existed, vst is newest already";
    return;
  }
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Same zip file start update";
  QDialog* offer = MakePluginBridgeOffer();
  QObject::connect(offer, &QDialog::accepted, window,
                   [window] { PluginBridgeInstaller::Start(window); });
  offer->show();
}

}  // namespace cantiva
