/*
 * Compares the carried bridge package with what was installed last and offers an installation when
 * they differ or the bundle is gone. The check itself changes nothing on disk; that starts only
 * when the user accepts the offer.
 */
#include "view/create/bridge/plugin_bridge_check.h"

#include <QFileInfo>
#include <QWidget>

#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "view/create/bridge/bridge_package_contents.h"
#include "view/create/bridge/plugin_bridge_installer.h"
#include "view/create/bridge/plugin_bridge_setup.h"
#include "view/dialog/confirm/common_confirm_dialog.h"
#include "view/guide/guide_presence.h"

namespace cantiva {

QDialog* MakePluginBridgeOffer() {
  auto* offer = new CommonConfirmDialog(nullptr);
  offer->setModal(false);
  offer->HideCancel();
  offer->SetContent(QObject::tr("检测到VST插件更新，点击授予安装权限"));
  return offer;
}

void CheckPluginBridge(QWidget* window) {
  const PluginBridgeSetup* setup = PluginBridgeSetup::instance();
  if (!CarriesPlatformPlugin(setup->carried_package,
                             QString::fromLatin1(PluginBridgeSetup::kBundleName) + '/')) {
    MODEL_LOG(INFO, LOG_CAT_CREATE) << "The bridge package holds no plug-in for this platform";
    return;
  }
  const QString kept = PluginBridgeInstaller::KeptPackagePath();
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Temp zip file: " << kept.toStdString();
  // The installer keeps a package only after its bundle was moved into place, so equal sums mean
  // this package was installed last. The bundle may have been deleted since, hence the second test
  // below.
  const bool same = PathUtils::CompareFileMD5(kept, PathUtils::GetFileMd5(setup->carried_package));
  if (same && QFileInfo::exists(setup->installed_bundle)) {
    MODEL_LOG(INFO, LOG_CAT_CREATE) << "Same zip file existed, vst is newest already";
    return;
  }
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Same zip file start update";
  // Never over a guide's bubble: the user answers one thing at a time.
  guide::WhenNoGuideShows(window, [window] {
    QDialog* offer = MakePluginBridgeOffer();
    // |window| is the connection's context: if it is destroyed while the notice is open, accepting
    // no longer reaches the lambda and its pointer.
    QObject::connect(offer, &QDialog::accepted, window,
                     [window] { PluginBridgeInstaller::Start(window); });
    offer->show();
  });
}

}  // namespace cantiva
