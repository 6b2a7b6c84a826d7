/*
 * Drives the plug-in bridge from the check at start, through the offer, to the installed bundle,
 * with temporary folders, a scripted mover and a clock moved by hand. The fixture points a
 * PluginBridgeSetup at its own package, bundle place and mover. A test runs the check, clicks the
 * offer, lets queued answers through with Settle, then reads the bundle, the kept copy, the work
 * folder, the mover's calls and the log. Delayed replies also need the clock advanced before
 * Settle. The CarriedPackageTest cases use a default setup and its embedded package instead.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "bridge_test_kit.h"
#include "log_capture.h"
#include "manual_ui_clock.h"
#include "util/path_root_override.h"
#include "util/path_utils.h"
#include "util/scoped_instance_override.h"
#include "view/common/clock/ui_timer.h"
#include "view/create/bridge/bridge_package_contents.h"
#include "view/create/bridge/bridge_package_unpacker.h"
#include "view/create/bridge/plugin_bridge_check.h"
#include "view/create/bridge/plugin_bridge_installer.h"
#include "view/create/bridge/plugin_bridge_setup.h"

namespace cantiva::test {
namespace {

const QString kOffer = QStringLiteral("检测到VST插件更新，点击授予安装权限");
constexpr char kStartUpdate[] = "Same zip file start update";
constexpr char kNewest[] = "Same zip file existed, vst is newest already";
constexpr char kUnzipError[] = "Unzip file error";
constexpr int kStepBoundMs = privileged_runner::kStepTimeoutMs;

// A window, the work folder and the bundle's place in a temporary folder of the test, the
// scripted mover, and a carried package made by the test.
class PluginBridgeInstallTest : public ::testing::Test {
 protected:
  PluginBridgeInstallTest() {
    setup_.carried_package = root_.filePath("carried.zip");
    setup_.installed_bundle = root_.filePath("VST3/Cantiva Bridge.vst3");
    setup_.mover = mover_;
    // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_TRUE(WritePackage(setup_.carried_package, BundleEntries("new")));
  }
  // An offer has no parent, so window_ does not take it down with it; one left open would be found
  // by the next test's Offer().
  ~PluginBridgeInstallTest() override { CloseOffers(); }

  QString KeptCopy() const { return PluginBridgeInstaller::KeptPackagePath(); }
  // Gives an empty string when there is no Info file, so a comparison with "new" also proves that
  // the bundle is in place.
  QString InstalledInfo() const {
    QFile info(setup_.installed_bundle + "/Contents/Info.plist");
    return info.open(QIODevice::ReadOnly) ? QString::fromUtf8(info.readAll()) : QString();
  }
  // The offer now on screen, or null.
  static QDialog* Offer() {
    // The offer is a window of its own, so it is looked for among all top-level widgets. Hidden
    // ones are passed over, since a closed dialog can live on until its deferred deletion.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (dialog != nullptr && dialog->isVisible() &&
          dialog->objectName() == "CommonConfirmDialog") {
        return dialog;
      }
    }
    return nullptr;
  }
  static void CloseOffers() {
    while (QDialog* offer = Offer()) offer->close();
    // No event loop runs in these tests, and processEvents() does not carry out deleteLater(), so
    // the deferred deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs the check; accepts its offer with a click when there is one. False when none came.
  bool CheckAndAccept() {
    CheckPluginBridge(&window_);
    QDialog* offer = Offer();
    if (offer == nullptr) return false;
    // The click is delivered before mouseClick returns, so the first step asked of the mover is
    // already in its calls when this returns.
    QTest::mouseClick(offer->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
    return true;
  }
  // Lets the queued answers and the installer's last steps run.
  static void Settle() {
    // One answer can queue the next: a removal's answer starts the move, whose own answer is
    // queued in turn. A single round could stop halfway. The manual clock does not move here.
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Installs the carried package once with a willing mover.
  void InstallOnce() {
    ASSERT_TRUE(CheckAndAccept());
    Settle();
    ASSERT_EQ(InstalledInfo(), "new");
    // Drops the first install's move, so that a test's calls[0] is the first step of its own
    // update.
    mover_->calls.clear();
  }
  // What the work folder holds besides the kept copy.
  QStringList WorkFolderLeftovers() const {
    // Hidden entries are listed too, so a leftover with a leading dot would not escape the tests.
    QStringList names = QDir(PathUtils::GetVstFilePath())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(PluginBridgeInstaller::kKeptPackageName);
    return names;
  }

  // Members are built from the top down, and the order counts: the path override must stand before
  // mover_ asks for the kept package's path. Teardown runs the other way, so the overrides end
  // before the temporary folder goes.
  ManualUiClock clock_;
  QTemporaryDir root_;
  ScopedPathRootOverride paths_{{root_.filePath("data"), QString()}};
  // Shared with setup_, so a test scripts and reads the very mover that the installer calls.
  std::shared_ptr<ScriptedMover> mover_ =
      std::make_shared<ScriptedMover>(PluginBridgeInstaller::KeptPackagePath());
  PluginBridgeSetup setup_;
  ScopedInstanceOverride<PluginBridgeSetup> scoped_setup_{&setup_};
  QWidget window_;
  LogCapture logs_;
};

TEST_F(PluginBridgeInstallTest, AFirstStartOffersAndInstallsAndTheNextStartIsQuiet) {
  CheckPluginBridge(&window_);
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, "Temp zip file: " + KeptCopy().toStdString()));
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, kStartUpdate));
  QDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->parent(), nullptr);
  EXPECT_FALSE(offer->isModal());
  EXPECT_EQ(offer->findChild<QLabel*>("label_2")->text(), kOffer);
  EXPECT_FALSE(offer->findChild<QPushButton*>("cancel_bt")->isVisible());

  QTest::mouseClick(offer->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  // Nothing was installed, so nothing is removed; the kept copy waits for the move.
  ASSERT_EQ(mover_->calls.size(), 1);
  // The middle of the private folder's name differs from run to run, so only the start and the end
  // of the call are compared.
  EXPECT_TRUE(mover_->calls[0].startsWith("move " + PathUtils::GetVstFilePath() + "/bridge-"));
  EXPECT_TRUE(
      mover_->calls[0].endsWith("/unpacked/Cantiva Bridge.vst3 -> " + setup_.installed_bundle));
  // The copy is written only after the move has succeeded. Were it there earlier, an install
  // broken off in between would look finished at the next start.
  EXPECT_EQ(mover_->kept_copy_at_move, QList<bool>{false});
  // Qt reports the rights of a file's owner and of the current user separately, so a folder open
  // to its owner alone (0700) shows as six flags.
  EXPECT_EQ(mover_->private_folder_modes,
            QList<QFile::Permissions>{QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser});
  // The mover's answer is still queued at this point, so the install is not yet finished.
  EXPECT_FALSE(QFile::exists(KeptCopy()));
  Settle();
  EXPECT_EQ(InstalledInfo(), "new");
  EXPECT_TRUE(PathUtils::CompareFileMD5(KeptCopy(), PathUtils::GetFileMd5(setup_.carried_package)));
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, "Unzip file path: "));
  // This line is expected although no removal was asked for: with no bundle in place, that step
  // counts as done.
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, "File delete successfully."));
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, "File moved successfully."));
  EXPECT_EQ(WorkFolderLeftovers(), QStringList());

  // A fresh capture, because logs_ still holds the first start's update line and would spoil the
  // check that it is absent.
  LogCapture next_start;
  CheckPluginBridge(&window_);
  EXPECT_TRUE(next_start.Contains(google::GLOG_INFO, kNewest));
  EXPECT_FALSE(next_start.Contains(google::GLOG_INFO, kStartUpdate));
  EXPECT_EQ(Offer(), nullptr);
}

TEST_F(PluginBridgeInstallTest, AChangedPackageOrABundleDeletedByHandIsOfferedAgain) {
  InstallOnce();
  // The new content makes the carried package differ from the kept copy, which is the first of the
  // two grounds for an offer tested here.
  ASSERT_TRUE(WritePackage(setup_.carried_package, BundleEntries("newer")));
  ASSERT_TRUE(CheckAndAccept());
  Settle();
  // With a bundle in place an update takes two steps, the removal first, since the move does not
  // replace what is there.
  ASSERT_EQ(mover_->calls.size(), 2);
  EXPECT_EQ(mover_->calls[0], "remove " + setup_.installed_bundle);
  EXPECT_EQ(InstalledInfo(), "newer");
  EXPECT_TRUE(PathUtils::CompareFileMD5(KeptCopy(), PathUtils::GetFileMd5(setup_.carried_package)));

  // Deleted behind the installer's back: the kept copy still matches the package, so only the
  // missing bundle can bring the offer back.
  ASSERT_TRUE(QDir(setup_.installed_bundle).removeRecursively());
  EXPECT_TRUE(CheckAndAccept());
  Settle();
  EXPECT_EQ(InstalledInfo(), "newer");
}

TEST_F(PluginBridgeInstallTest, ARefusedRemovalMovesNothingAndIsOfferedAgain) {
  InstallOnce();
  ASSERT_TRUE(WritePackage(setup_.carried_package, BundleEntries("newer")));
  // Status 1 for the removal. The list is then empty, so a move asked for by mistake would succeed
  // and show in the calls.
  mover_->replies = {{1}};
  LogCapture logs;
  ASSERT_TRUE(CheckAndAccept());
  Settle();
  EXPECT_EQ(mover_->calls, QStringList{"remove " + setup_.installed_bundle});
  EXPECT_EQ(InstalledInfo(), "new");
  // The first install left a kept copy, so the failed update must have removed it. Without it the
  // next start sees a package still to be installed.
  EXPECT_FALSE(QFile::exists(KeptCopy()));
  EXPECT_FALSE(logs.Contains(google::GLOG_INFO, "File delete successfully."));
  EXPECT_EQ(WorkFolderLeftovers(), QStringList());
  // Clears the screen, so that the offer found below can only come from the next check.
  CloseOffers();

  LogCapture next_start;
  CheckPluginBridge(&window_);
  EXPECT_TRUE(next_start.Contains(google::GLOG_INFO, kStartUpdate));
  EXPECT_NE(Offer(), nullptr);
}

TEST_F(PluginBridgeInstallTest, AFailedMoveKeepsNoCopy) {
  // The first step here is the move, as nothing is installed yet, so this reply fails the move and
  // the mover leaves the bundle where it was unpacked.
  mover_->replies = {{1}};
  ASSERT_TRUE(CheckAndAccept());
  Settle();
  EXPECT_TRUE(logs_.Contains(google::GLOG_INFO, "Failed to move file."));
  EXPECT_FALSE(QFile::exists(KeptCopy()));
  EXPECT_FALSE(QFile::exists(setup_.installed_bundle));
}

TEST_F(PluginBridgeInstallTest, ABadPackageIsRefusedBeforeAnythingIsWritten) {
  const QList<PackageEntry> bundle = BundleEntries("new");
  struct Case {
    const char* name;
    QList<PackageEntry> entries;
  };
  // Every case breaks one rule for entry names, links or order. "Cantiva Bridge.vst3/../../evil"
  // starts inside the bundle but resolves to "../evil", one level above the unpacking folder, so
  // checking the start of the name is not enough. For the link, the bytes are its target.
  const QList<Case> cases = {
      {"parent step", bundle + QList<PackageEntry>{{"Cantiva Bridge.vst3/../../evil", "x"}}},
      {"leading parent step", {bundle[0], {"../evil", "x"}}},
      {"absolute name", {bundle[0], {"/tmp/evil", "x"}}},
      {"link", {bundle[0], {"Cantiva Bridge.vst3/evil", "/etc/passwd", true}}},
      {"other first entry", {{"Other.vst3/", {}}, bundle[1], bundle[2]}},
      {"bundle not first", {bundle[1], bundle[0], bundle[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    // With a plug-in for this platform, so that the package is offered and the unpacking refuses.
    ASSERT_TRUE(WritePackage(setup_.carried_package, c.entries + QList{PluginBinaryEntry()}));
    ASSERT_TRUE(CheckAndAccept());
    Settle();
    EXPECT_TRUE(logs.Contains(google::GLOG_ERROR, kUnzipError));
    // The refusal comes before the mover is asked for anything, so an installed bundle would not
    // have been removed either.
    EXPECT_TRUE(mover_->calls.isEmpty());
    EXPECT_FALSE(QFile::exists(KeptCopy()));
    EXPECT_EQ(WorkFolderLeftovers(), QStringList());
    // Where "../evil" would land depends on the folder it is resolved from, so several levels are
    // searched.
    EXPECT_FALSE(QFile::exists(root_.filePath("evil")));
    EXPECT_FALSE(QFile::exists(root_.filePath("data/evil")));
    EXPECT_FALSE(QFile::exists(PathUtils::GetVstFilePath() + "/evil"));
    CloseOffers();
  }
}

TEST_F(PluginBridgeInstallTest, APackageWithoutAPluginForThisPlatformIsNeverOffered) {
  const QList<PackageEntry> bundle = BundleEntries("new");
  // Picks a folder name that differs from this platform's, so the case means the same wherever the
  // test runs.
  const QString other_platform = PlatformBinaryFolder() == "MacOS" ? "x86_64-linux" : "MacOS";
  struct Case {
    const char* name;
    QList<PackageEntry> entries;
  };
  // mid(0, 3) keeps the two folders and the Info file and drops the last entry, the binary. A
  // platform folder with nothing in it, or a binary in another platform's folder, must not count
  // as a plug-in.
  const QList<Case> cases = {
      {"no binary", bundle.mid(0, 3)},
      {"empty platform folder",
       bundle.mid(0, 3) +
           QList<PackageEntry>{
               {"Cantiva Bridge.vst3/Contents/" + PlatformBinaryFolder() + "/", {}}}},
      {"another platform's binary",
       bundle.mid(0, 3) + QList<PackageEntry>{{"Cantiva Bridge.vst3/Contents/" + other_platform +
                                                   "/Cantiva Bridge.so",
                                               "plug-in"}}},
      {"empty package", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WritePackage(setup_.carried_package, c.entries));
    CheckPluginBridge(&window_);
    EXPECT_EQ(Offer(), nullptr);
  }
  // No file exists at this path; that too must end without an offer.
  setup_.carried_package = root_.filePath("missing.zip");
  CheckPluginBridge(&window_);
  EXPECT_EQ(Offer(), nullptr);
}

TEST_F(PluginBridgeInstallTest, APackageGoneBeforeTheAnswerEndsWithTheCopyError) {
  CheckPluginBridge(&window_);
  QDialog* offer = Offer();
  ASSERT_NE(offer, nullptr);
  // The package was there for the check but is gone when the click starts the install, so the
  // copying is what fails, and the mover is never reached.
  ASSERT_TRUE(QFile::remove(setup_.carried_package));
  QTest::mouseClick(offer->findChild<QPushButton*>("post_bt"), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(logs_.Contains(google::GLOG_ERROR, "Copy vst temp file error"));
  EXPECT_TRUE(mover_->calls.isEmpty());
}

TEST_F(PluginBridgeInstallTest, ASlowMoverLeavesTheWindowServingItsTimers) {
  // The answer falls due one millisecond before the step's time limit.
  mover_->replies = {{0, kStepBoundMs - 1}};
  UiTimer* ticker = UiClock::instance()->CreateTimer(&window_);
  int ticks = 0;
  QObject::connect(ticker, &UiTimer::timeout, &window_, [&ticks] { ++ticks; });
  ticker->start(1000);
  ASSERT_TRUE(CheckAndAccept());
  clock_.Advance(kStepBoundMs - 2);
  // With a limit of 30,000 ms the clock stands at 29,998, so the one-second ticker has fired at
  // 1,000 up to 29,000, which makes 29. Fewer would mean that waiting for the mover held up the
  // window's timers.
  EXPECT_EQ(ticks, 29);
  EXPECT_FALSE(QFile::exists(setup_.installed_bundle));
  // Reaches 29,999, when the reply is due and the limit is still one millisecond away.
  clock_.Advance(1);
  Settle();
  EXPECT_EQ(InstalledInfo(), "new");
  EXPECT_TRUE(QFile::exists(KeptCopy()));
}

TEST_F(PluginBridgeInstallTest, AStepPastThirtySecondsFailsAndItsLateAnswerIsIgnored) {
  struct Case {
    const char* name;
    bool installed_before;
    const char* failure_log;
  };
  for (const Case& c : {Case{"move", false, "Failed to move file."}, Case{"remove", true, ""}}) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    // The removal is only asked for when a bundle is in place; without one the install goes
    // straight to the move.
    if (c.installed_before) {
      ASSERT_TRUE(QDir().mkpath(setup_.installed_bundle + "/Contents"));
    }
    mover_->calls.clear();
    mover_->replies = {{0, kStepBoundMs + 1000}};
    ASSERT_TRUE(CheckAndAccept());
    // The clock is now at 29,999 of 30,000 ms, so the step must not have been given up yet; the
    // next millisecond ends it.
    clock_.Advance(kStepBoundMs - 1);
    EXPECT_FALSE(logs.Contains(google::GLOG_INFO, "Failed to move file."));
    clock_.Advance(1);
    Settle();
    if (*c.failure_log != '\0') {
      EXPECT_TRUE(logs.Contains(google::GLOG_INFO, c.failure_log));
    }
    // Nothing follows the step that ran out of time.
    EXPECT_EQ(mover_->calls.size(), 1);
    // Goes on to 32,000 ms, past the reply due at 31,000. A success arriving that late must
    // neither start a further step nor leave a kept copy.
    clock_.Advance(2000);
    Settle();
    EXPECT_FALSE(QFile::exists(KeptCopy()));
    EXPECT_FALSE(logs.Contains(google::GLOG_INFO, "File moved successfully."));
    EXPECT_EQ(mover_->calls.size(), 1);
    CloseOffers();
  }
}

TEST(CarriedPackageTest, TheEmbeddedPackageHoldsNoPluginForThisPlatform) {
  // A default setup names the embedded package, so a build that embeds a plug-in for this platform
  // makes this test fail.
  EXPECT_FALSE(CarriesPlatformPlugin(PluginBridgeSetup().carried_package, "Cantiva Bridge.vst3/"));
}

TEST(CarriedPackageTest, TheEmbeddedPackageUnpacksToTheBundleWithItsInfoFile) {
  const PluginBridgeSetup real;
  EXPECT_EQ(real.carried_package, ":/vst_mac/cantiva_bridge.zip");
  EXPECT_TRUE(real.installed_bundle.endsWith("/vst3/Cantiva Bridge.vst3"));
  QTemporaryDir folder;
  const QString copy = folder.filePath("package.zip");
  // The embedded package is a Qt resource, so it is copied to disk first and unpacked from an
  // ordinary file.
  ASSERT_TRUE(QFile::copy(real.carried_package, copy));
  ASSERT_TRUE(UnpackBridgePackage(copy, folder.filePath("out"), "Cantiva Bridge.vst3/"));
  EXPECT_TRUE(QFile::exists(folder.filePath("out/Cantiva Bridge.vst3/Contents/Info.plist")));
}

}  // namespace
}  // namespace cantiva::test
