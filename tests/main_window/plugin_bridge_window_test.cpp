/*
 * Checks when the window looks for the plug-in bridge and when the user sees the offer to install
 * it. The first test counts calls on the fixture's recorder; the others put the real check in its
 * place, with package and install paths inside a temporary folder, and look for the dialog on
 * screen. The manual clock drives the delay, so parts_ and setup_ must be set before MakeWindow.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

#include "bridge_test_kit.h"
#include "main_window_fixture.h"
#include "models/local/setting_keys.h"
#include "view/create/bridge/plugin_bridge_check.h"
#include "view/create/bridge/plugin_bridge_setup.h"
#include "view/guide/beginner_guide_widget.h"

namespace cantiva::test {
namespace {

constexpr qint64 kCheckDelayMs = 300;

class PluginBridgeWindowTest : public MainWindowTest {
 protected:
  // The real check, on a package that carries a plug-in for this platform and is not installed.
  void WithRealCheck() {
    // The package is written but nothing is created at the installed path, so the check sees a
    // plug-in that is carried and not installed.
    setup_.carried_package = folder_.filePath("carried.zip");
    setup_.installed_bundle = folder_.filePath("VST3/Cantiva Bridge.vst3");
    ASSERT_TRUE(WritePackage(setup_.carried_package, BundleEntries("new")));
    parts_.check_plugin_bridge = &CheckPluginBridge;
  }
  static QDialog* Offer() {
    // The dialog is not handed to the test, so it is found among the top-level widgets by its
    // object name; null means no offer is visible.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "CommonConfirmDialog" && widget->isVisible()) {
        return qobject_cast<QDialog*>(widget);
      }
    }
    return nullptr;
  }

  QTemporaryDir folder_;
  PluginBridgeSetup setup_;
  ScopedInstanceOverride<PluginBridgeSetup> scoped_setup_{&setup_};
};

TEST_F(PluginBridgeWindowTest, TheCheckRunsOnceThreeHundredMillisecondsAfterTheWindowShows) {
  MakeWindow();
  const qint64 shown = clock_.now();
  clock_.Advance(kCheckDelayMs - 1);
  EXPECT_TRUE(bridge_checks_.isEmpty());
  clock_.Advance(1);
  EXPECT_EQ(bridge_checks_, QList<qint64>{shown + kCheckDelayMs});
  // Another 3000 ms would reveal a repeating timer.
  clock_.Advance(10 * kCheckDelayMs);
  EXPECT_EQ(bridge_checks_.size(), 1);
}

TEST_F(PluginBridgeWindowTest, AFirstStartOffersTheBridgeOnceTheDelayIsOver) {
  WithRealCheck();
  MakeWindow();
  clock_.Advance(kCheckDelayMs - 1);
  EXPECT_EQ(Offer(), nullptr);
  clock_.Advance(1);
  QDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->findChild<QLabel*>("label_2")->text(), "检测到VST插件更新，点击授予安装权限");
  offer->close();
}

TEST_F(PluginBridgeWindowTest, TheOfferWaitsUntilTheFirstGuideIsOver) {
  WithRealCheck();
  hub_.LocalReqPutData(settings::kGroupAppSetting, settings::kBeginnerGuideIsShow, false);
  // A default-made MainWindowParts supplies the real guide, because the recorder would leave no
  // widget open for the offer to wait on.
  parts_.guides.beginner = MainWindowParts().guides.beginner;
  MakeWindow();
  // 3000 ms is well past both the guide's start and the 300 ms check, so only the open guide can
  // be holding the offer back.
  clock_.Advance(10 * kCheckDelayMs);
  ProcessEvents();
  auto* guide = window_->findChild<BeginnerGuideWidget*>();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->isVisible());
  EXPECT_EQ(Offer(), nullptr);
  guide->close();
  ProcessEvents();
  QDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  offer->close();
}

TEST_F(PluginBridgeWindowTest, TheCarriedPackageHoldsNoPluginSoNothingIsOffered) {
  // Just the install path is set; the package path keeps its default, and the real check must then
  // stay silent.
  setup_.installed_bundle = folder_.filePath("VST3/Cantiva Bridge.vst3");
  parts_.check_plugin_bridge = &CheckPluginBridge;
  MakeWindow();
  clock_.Advance(10 * kCheckDelayMs);
  ProcessEvents();
  EXPECT_EQ(Offer(), nullptr);
}

}  // namespace
}  // namespace cantiva::test
