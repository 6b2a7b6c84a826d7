#pragma once

class QDialog;
class QWidget;

namespace cantiva {

// The offer of the installation: a notice without parent and not modal, with "确认" alone.
QDialog* MakePluginBridgeOffer();

// The plug-in bridge check of an editor window, run once shortly after it shows. A carried
// package without a plug-in binary for this platform is never offered: no host could load it.
// Otherwise, when the kept package differs from the carried one, or the installed bundle is
// missing, a notice without parent offers the installation ("检测到VST插件更新，点击授予安装权限")
// once no guide shows over |window|; accepting it starts a PluginBridgeInstaller that belongs to
// |window|. User-interface thread only.
void CheckPluginBridge(QWidget* window);

}  // namespace cantiva
