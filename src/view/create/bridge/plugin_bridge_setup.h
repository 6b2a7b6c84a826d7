#pragma once

#include <QString>
#include <memory>

#include "privileged_runner/privileged_mover.h"

namespace cantiva {

// What the plug-in bridge installation works with: the package the program carries, where the
// bundle is installed and who removes and moves it there. The real one holds the embedded
// package, the platform's VST3 folder and the platform's mover; a test installs its own through
// ScopedInstanceOverride<PluginBridgeSetup>.
class PluginBridgeSetup {
 public:
  static constexpr char kCarriedPackage[] = ":/vst_mac/cantiva_bridge.zip";
  static constexpr char kBundleName[] = "Cantiva Bridge.vst3";

  static PluginBridgeSetup* instance();

  PluginBridgeSetup();

  QString carried_package;
  QString installed_bundle;
  std::shared_ptr<privileged_runner::PrivilegedMover> mover;
};

}  // namespace cantiva
