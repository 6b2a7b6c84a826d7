/*
 * Gives the setup its real values on construction; the mover is made once here and shared by the
 * installers that copy its pointer.
 */
#include "view/create/bridge/plugin_bridge_setup.h"

#include <QDir>

#include "util/single_instance.h"

namespace cantiva {

PluginBridgeSetup* PluginBridgeSetup::instance() {
  return SingleInstance<PluginBridgeSetup>::Get();
}

PluginBridgeSetup::PluginBridgeSetup()
    : carried_package(QString::fromLatin1(kCarriedPackage)),
      installed_bundle(QDir(privileged_runner::Vst3Folder()).filePath(kBundleName)),
      mover(privileged_runner::MakePlatformMover()) {}

}  // namespace cantiva
