#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

#include "main_window_fixture.h"
#include "view/create/bridge/plugin_bridge_check.h"
#include "view/create/bridge/plugin_bridge_setup.h"

namespace cantiva::test {
namespace {

constexpr qint64 kCheckDelayMs = 300;

class PluginBridgeWindowTest : public MainWindowTest {
 protected:
  static QDialog* Offer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "CommonConfirmDialog" && widget->isVisible()) {
        return qobject_cast<QDialog*>(widget);
      }
    }
    return nullptr;
  }
};

TEST_F(PluginBridgeWindowTest, TheCheckRunsOnceThreeHundredMillisecondsAfterTheWindowShows) {
  MakeWindow();
  const qint64 shown = clock_.now();
  clock_.Advance(kCheckDelayMs - 1);
  EXPECT_TRUE(bridge_checks_.isEmpty());
  clock_.Advance(1);
  EXPECT_EQ(bridge_checks_, QList<qint64>{shown + kCheckDelayMs});
  clock_.Advance(10 * kCheckDelayMs);
  EXPECT_EQ(bridge_checks_.size(), 1);
}

TEST_F(PluginBridgeWindowTest, AFirstStartOffersTheBridgeOnceTheDelayIsOver) {
  QTemporaryDir vst3;
  PluginBridgeSetup setup;
  setup.installed_bundle = vst3.filePath("Cantiva Bridge.vst3");
  ScopedInstanceOverride<PluginBridgeSetup> scoped_setup(&setup);
  parts_.check_plugin_bridge = &CheckPluginBridge;
  MakeWindow();
  clock_.Advance(kCheckDelayMs - 1);
  EXPECT_EQ(Offer(), nullptr);
  clock_.Advance(1);
  QDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->findChild<QLabel*>("label_2")->text(), "检测到VST插件更新，点击授予安装权限");
  offer->close();
}

}  // namespace
}  // namespace cantiva::test
