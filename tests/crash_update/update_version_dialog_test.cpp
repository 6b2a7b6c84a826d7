/*
 * Drives the update dialog from the offer through download, checking, unpacking and install,
 * against the fixture's service and a zip the test builds itself. SetUp replaces
 * UpdateInstallContext with one whose installer records requests and whose exit hook counts calls,
 * so a successful update can be followed without replacing or quitting the running program. The
 * package has to be served before Info() describes it, because size and MD5 come from the bytes
 * just written. Tests then click buttons and judge the result by the toast, the recorded requests,
 * the counters and the update folder. A separate test has bash parse the update script.
 */
#include "view/dialog/update/update_version_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "crash_update_fixture.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"
#include "view/dialog/update/update_install_context.h"

namespace cantiva::test {
namespace {

constexpr int kOfferedBuild = 41;
// Holds the package reply back while a test acts. The cancel tests wait at most half of it, 2000
// ms, so a failure seen by then cannot come from the delayed reply.
constexpr int kSlowReplyMs = 4000;
constexpr char kPackageName[] = "cantiva-1.3.0.zip";
constexpr char kFailed[] = "下载失败，请稍后重试";
constexpr char kBundle[] = "Tunevale·Cantiva.app";

// Answers "started" and notes what it was asked.
class RecordingInstaller : public self_update::Installer {
 public:
  // Holds a pointer to the caller's list, so the requests can still be read after the installer is
  // gone. The list has to outlive the installer.
  explicit RecordingInstaller(QList<self_update::InstallRequest>* requests) : requests_(requests) {}
  self_update::InstallOutcome Install(const self_update::InstallRequest& request) override {
    requests_->append(request);
    // This outcome makes the dialog go on to exit_app, which the install test waits for.
    return {self_update::InstallOutcome::Kind::kStarted, "started"};
  }

 private:
  QList<self_update::InstallRequest>* requests_;
};

QList<ZipEntry> ValidEntries() {
  return {{QString(kBundle) + "/Contents/Info.plist", "plist"},
          {QString(kBundle) + "/Contents/MacOS/cantiva", "binary"}};
}

class UpdateVersionDialogTest : public CrashUpdateFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_);
    QJsonObject config = service_->config();
    // Starts from the current config, so the keys set by the base fixture are passed back along
    // with the new one.
    config.insert("files_dir", service_->folder() + "/files");
    service_->Configure(config);
    ASSERT_TRUE(QDir().mkpath(service_->folder() + "/files"));
    ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
    // Each call builds a new installer, but they all append to the same installs_.
    context_.make_installer = [this] { return std::make_unique<RecordingInstaller>(&installs_); };
    context_.exit_app = [this] { ++exits_; };
    context_.program_folder = [this] { return ProgramFolder(); };
    // Counts failures whatever the download kind. The cancel tests need it to see that a transfer
    // ended, since the dialog shows nothing at that point.
    On(&ModelProvider::SnRepDownloadFailByNet,
       [this](const QString&, const QString&, NetworkProvider::DOWNLOAD_TYPE, const QString&) {
         ++download_failures_;
       });
    StartProvider();
    ServePackage(ValidEntries());
  }
  // Runs before the fixture's members are destroyed, so the dialog cannot outlive the context and
  // counters its callbacks use. If a test already deleted the dialog, the QPointer is null and the
  // delete does nothing.
  void TearDown() override { delete dialog_.data(); }

  QString InstallFolder() const { return dir_.path() + "/Applications"; }
  // Follows the macOS bundle layout: from MacOS, the bundle is two levels up and the install
  // folder three.
  QString ProgramFolder() const { return InstallFolder() + "/" + kBundle + "/Contents/MacOS"; }
  static QString UpdateFolder() { return PathUtils::GetAppUpdatePath(); }
  static QString CachedPackage() { return UpdateFolder() + "/" + kPackageName; }

  // Replaces the served zip and rereads its bytes into package_, so records made by Info()
  // afterwards match it. A failed ASSERT here returns from this helper only; the calling test
  // carries on.
  void ServePackage(const QList<ZipEntry>& entries) {
    const QString path = service_->folder() + "/files/" + kPackageName;
    QFile::remove(path);
    ASSERT_TRUE(WriteZip(path, entries));
    package_ = ReadFile(path);
  }

  // Describes the package served last. A record built before a later ServePackage() call would
  // carry the old size and MD5.
  AppVersionInfo Info(bool forced = false) const {
    AppVersionInfo info;
    info.setForced(forced);
    info.setName("1.3.0");
    info.setContent("新的歌声。");
    info.setUrl(service_->base_url() + "/files/" + kPackageName);
    info.setSize(package_.size());
    info.setBuildId(kOfferedBuild);
    info.setMd5(Md5Of(package_));
    return info;
  }

  void Open(const AppVersionInfo& info) {
    dialog_ = new UpdateVersionDialog(info);
    QObject::connect(dialog_, &QDialog::finished, &receiver_,
                     [this](int result) { result_ = result; });
    dialog_->show();
  }

  // Looks the button up by object name. An unknown name gives null, which the callers here
  // dereference or click without a check.
  QPushButton* Button(const char* name) const { return dialog_->findChild<QPushButton*>(name); }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  // isVisible() is also false while the dialog itself is hidden, so this and Offering() make sense
  // only after Open().
  bool Downloading() const {
    return Button("cancel_button")->isVisible() && !Button("update_button")->isVisible();
  }
  bool Offering() const {
    return Button("update_button")->isVisible() && !Button("cancel_button")->isVisible() &&
           !dialog_->findChild<QProgressBar*>("progress_bar")->isVisible();
  }
  int PackageRequests() const { return service_->RequestsTo("/files/").size(); }
  bool FailedToast() const { return ToastText() == kFailed && ToastLevelIs(ToastMsg::TOAST_ERROR); }

  UpdateInstallContext context_;
  // Declared after context_, so the override is removed before the context it points to is
  // destroyed.
  ScopedInstanceOverride<UpdateInstallContext> scoped_context_{&context_};
  QList<self_update::InstallRequest> installs_;
  int exits_ = 0;
  int download_failures_ = 0;
  QByteArray package_;
  QPointer<UpdateVersionDialog> dialog_;
  // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so it shows that the dialog has not
  // finished.
  int result_ = -1;
};

TEST_F(UpdateVersionDialogTest, ProgressUsesTheRecordsSizeInUnitsOf1024000Bytes) {
  service_->Script("/files/", {{"delay_ms", kSlowReplyMs}});
  AppVersionInfo info = Info();
  // 87040000 / 1024000 = 85.0, the total expected in the label below. It differs from the real
  // package size, which shows that the record is the source.
  info.setSize(87040000);
  Open(info);
  auto* bar = dialog_->findChild<QProgressBar*>("progress_bar");
  auto* text = dialog_->findChild<QLabel*>("progress_label");
  EXPECT_EQ(text->text(), "0 MB / 0 MB");
  Click("update_button");
  ASSERT_TRUE(Downloading());

  // Passes 1 as the total reported by the network. The bar must ignore it and use the record's
  // size instead.
  const auto progress = [&](qint64 received, NetworkProvider::DOWNLOAD_TYPE type) {
    emit hub_->SnRepDownloadProgressChangedByNet(info.getUrl(), received, 1, type, QString());
  };
  // Same address but another download kind, so neither bar nor label may move.
  progress(12595200, NetworkProvider::DOWNLOAD_USER_AVATAR);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(text->text(), "0 MB / 0 MB");
  // 12595200 / 1024000 = 12.3 MB, and 12595200 of 87040000 is 14.47 percent, which the bar shows
  // as 14.
  progress(12595200, NetworkProvider::DOWNLOAD_UPDATE_PACKAGE);
  EXPECT_EQ(bar->value(), 14);
  EXPECT_EQ(text->text(), "12.3 MB / 85.0 MB");
  EXPECT_EQ(UpdateVersionDialog::ProgressText(512000, 0), "0.5 MB / 0.0 MB");
}

TEST_F(UpdateVersionDialogTest, SizeZeroLeavesTheBarWhereItIs) {
  service_->Script("/files/", {{"delay_ms", kSlowReplyMs}});
  AppVersionInfo info = Info();
  info.setSize(0);
  Open(info);
  Click("update_button");
  emit hub_->SnRepDownloadProgressChangedByNet(info.getUrl(), 2048000, 1,
                                               NetworkProvider::DOWNLOAD_UPDATE_PACKAGE, QString());
  // A size of 0 gives no percentage, so the bar stays put, while the label still counts 2048000 /
  // 1024000 = 2.0 MB.
  EXPECT_EQ(dialog_->findChild<QProgressBar*>("progress_bar")->value(), 0);
  EXPECT_EQ(dialog_->findChild<QLabel*>("progress_label")->text(), "2.0 MB / 0.0 MB");
}

TEST_F(UpdateVersionDialogTest, ForcedVersionNeverOffersCloseOrIgnore) {
  // The failure brings the dialog back to the offer, where the close and ignore buttons could
  // wrongly reappear.
  service_->Script("/files/", {{"status", 404}});
  Open(Info(true));
  const auto closable = [&] {
    return Button("close_button")->isVisible() || Button("ignore_button")->isVisible();
  };
  EXPECT_TRUE(Offering());
  EXPECT_FALSE(closable());
  Click("update_button");
  EXPECT_TRUE(WaitFor([&] { return FailedToast(); }));
  EXPECT_TRUE(Offering());
  EXPECT_FALSE(closable());

  // A forced version hides the buttons, yet Escape still ends the dialog as rejected.
  QTest::keyClick(dialog_, Qt::Key_Escape);
  EXPECT_EQ(result_, QDialog::Rejected);
}

TEST_F(UpdateVersionDialogTest, IgnoreStoresTheBuildId) {
  Open(Info());
  EXPECT_TRUE(Button("close_button")->isVisible());
  Click("ignore_button");
  EXPECT_EQ(result_, QDialog::Rejected);
  // The fallback of -1 differs from build 41, so a value that was never stored fails the check.
  EXPECT_EQ(hub_->LocalReqGetIntData(settings::kGroupAppVersion,
                                     settings::kAppVersionIgnoreVersionCode, -1),
            kOfferedBuild);
}

TEST_F(UpdateVersionDialogTest, DownloadedPackageIsInstalledWithTheFourArguments) {
  Open(Info());
  Click("update_button");
  // Exit follows a started install, so once it is counted the request has been recorded.
  ASSERT_TRUE(WaitFor([&] { return exits_ > 0; }));
  ASSERT_EQ(installs_.size(), 1);
  const self_update::InstallRequest& request = installs_.first();
  EXPECT_EQ(request.install_folder, InstallFolder());
  EXPECT_EQ(request.app_name, kBundle);
  EXPECT_EQ(request.update_folder, QDir(UpdateFolder()).absolutePath());
  EXPECT_EQ(request.bundle_name, kBundle);
  EXPECT_TRUE(QFileInfo::exists(UpdateFolder() + "/" + kBundle + "/Contents/Info.plist"));
  // The condition is never true, so events are served for the whole period. A second exit call
  // would show up in the count.
  ServeEventsUntil([] { return false; }, 200);
  EXPECT_EQ(exits_, 1);
}

TEST_F(UpdateVersionDialogTest, CachedPackageIsUsedOnlyWhenItsLowerCaseMd5Matches) {
  struct Case {
    const char* name;
    QByteArray cached;
    bool upper_case_md5;
    bool downloads;
    int installs;
  };
  // In the upper case row the cached file has the right bytes, but the comparison is
  // case-sensitive, so it is downloaded again. The download then fails against the same upper-case
  // MD5, hence no install.
  const QList<Case> cases{
      {"matching", package_, false, false, 1},
      {"differing", "stale", false, true, 1},
      {"upper case", package_, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installs_.clear();
    ResetToast();
    // The service's request log grows across the cases, so each case compares with its own
    // starting count.
    const int requests_before = PackageRequests();
    ASSERT_TRUE(WriteFile(CachedPackage(), c.cached));
    AppVersionInfo info = Info();
    if (c.upper_case_md5) info.setMd5(info.getMd5().toUpper());
    Open(info);
    Click("update_button");
    // With no install expected, the size already matches at the start, so the failure toast is
    // what shows that the attempt has ended.
    EXPECT_TRUE(
        WaitFor([&] { return installs_.size() == c.installs && (c.installs || FailedToast()); }));
    EXPECT_EQ(PackageRequests() > requests_before, c.downloads);
    delete dialog_.data();
  }
}

TEST_F(UpdateVersionDialogTest, BadPackagesFailAndLeaveNothingOutsideTheUpdateFolder) {
  struct Case {
    const char* name;
    QList<ZipEntry> entries;
    QJsonObject script;
    QString sha256;
  };
  // Info() takes the MD5 from whichever zip is served, so each archive passes that check and has
  // to be refused for the reason its row names. The 64 letters form a digest of the right length
  // that does not match.
  const QList<ZipEntry> valid = ValidEntries();
  const QList<Case> cases{
      {"wrong sha256", valid, {}, QString(64, 'a')},
      {"no bundle", {{"Other.app/Contents/Info.plist", "plist"}}, {}, {}},
      {"parent step", valid + QList<ZipEntry>{{"../evil", "evil"}}, {}, {}},
      {"absolute", valid + QList<ZipEntry>{{dir_.path() + "/evil", "evil"}}, {}, {}},
      {"link", valid + QList<ZipEntry>{{QString(kBundle) + "/link", "/etc", true}}, {}, {}},
      {"missing", valid, {{"status", 404}}, {}},
      {"cut off", valid, {{"cut_unranged_after_bytes", 100}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the package and unpacked bundle of the previous case, so that neither can affect this
    // one.
    QDir(UpdateFolder()).removeRecursively();
    ResetToast();
    ServePackage(c.entries);
    service_->Script("/files/", c.script);
    AppVersionInfo info = Info();
    info.setSha256(c.sha256);
    Open(info);
    Click("update_button");
    EXPECT_TRUE(WaitFor([&] { return FailedToast(); }));
    EXPECT_TRUE(Offering());
    // Where "../evil" would land if it were joined to the update folder; the next check covers the
    // absolute entry.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(UpdateFolder()).path() + "/evil"));
    EXPECT_FALSE(QFileInfo::exists(dir_.path() + "/evil"));
    // exists() follows links, and the target /etc is present on Unix systems, so an unpacked link
    // would be noticed.
    EXPECT_FALSE(QFileInfo::exists(UpdateFolder() + "/" + kBundle + "/link"));
    delete dialog_.data();
  }
  // installs_ is not cleared between the cases, so this covers all seven.
  EXPECT_TRUE(installs_.isEmpty());
  EXPECT_EQ(exits_, 0);
}

TEST_F(UpdateVersionDialogTest, CancelReturnsToTheOfferAndLaterRepliesChangeNothing) {
  service_->Script("/files/", {{"delay_ms", kSlowReplyMs}});
  Open(Info());
  Click("update_button");
  EXPECT_TRUE(WaitFor([&] { return PackageRequests() == 1; }));
  // Gives the transfer time to be under way, so that cancelling meets a request the service has
  // already received.
  ServeEventsUntil([] { return false; }, 300);
  EXPECT_TRUE(Downloading());
  Click("cancel_button");
  EXPECT_TRUE(Offering());
  // The cancelled transfer still reports a failure, and the dialog must swallow it: no toast and
  // no change of state.
  EXPECT_TRUE(WaitFor([&] { return download_failures_ == 1; }, kSlowReplyMs / 2));
  ServeEventsUntil([] { return false; }, 300);
  EXPECT_TRUE(Offering());
  EXPECT_EQ(ToastText(), "");
  EXPECT_TRUE(installs_.isEmpty());
}

TEST_F(UpdateVersionDialogTest, LateStartReplyAbortsTheTransfer) {
  service_->Script("/files/", {{"delay_ms", kSlowReplyMs}});
  Open(Info());
  Click("update_button");
  // There is no wait between the two clicks, so the cancel arrives before the test has served any
  // events for the download. The transfer must still be ended once it is known, well before the
  // 4000 ms reply.
  Click("cancel_button");
  EXPECT_TRUE(Offering());
  EXPECT_TRUE(WaitFor([&] { return download_failures_ == 1; }, kSlowReplyMs / 2));
  ServeEventsUntil([] { return false; }, 300);
  EXPECT_TRUE(Offering());
  EXPECT_TRUE(installs_.isEmpty());
}

TEST_F(UpdateVersionDialogTest, OtherDownloadKindsChangeNothing) {
  Open(Info());
  // Both signals carry plausible update data, a package path and the failure text, so the download
  // kind is all that tells them apart.
  emit hub_->SnRepDownloadSuccessByNet("u", CachedPackage(), NetworkProvider::DOWNLOAD_BANNER_IMAGE,
                                       QString());
  emit hub_->SnRepDownloadFailByNet("u", kFailed, NetworkProvider::DOWNLOAD_MATERIAL_AUDITION,
                                    QString());
  ServeEventsUntil([] { return false; }, 100);
  EXPECT_TRUE(Offering());
  EXPECT_EQ(ToastText(), "");
  EXPECT_TRUE(installs_.isEmpty());
}

TEST_F(UpdateVersionDialogTest, APackageThatUnpacksFarBeyondItsSizeIsRefusedWithItsReason) {
  // One entry with 64 << 20 = 67108864 given as its size, while the zip that is served stays far
  // smaller.
  ServePackage({{QString(kBundle) + "/Contents/MacOS/cantiva", {}, false, 64 << 20}});
  Open(Info());
  Click("update_button");
  EXPECT_TRUE(WaitFor([&] { return ToastLevelIs(ToastMsg::TOAST_ERROR); }));
  // This refusal has its own text, so FailedToast() would not recognise it. The unpacked bundle
  // and the cached zip must both be gone as well.
  EXPECT_EQ(ToastText(), "更新包解压后过大，已停止更新");
  EXPECT_TRUE(Offering());
  EXPECT_FALSE(QFileInfo::exists(UpdateFolder() + "/" + kBundle));
  EXPECT_FALSE(QFileInfo::exists(CachedPackage()));
  EXPECT_TRUE(installs_.isEmpty());
}

TEST_F(UpdateVersionDialogTest, StandInInstallerVerifiesUnpacksAndStartsNothing) {
  // Uses the installer made by the program itself. It reports through an info toast and the log,
  // and the dialog returns to the offer instead of exiting.
  context_.make_installer = &self_update::MakePlatformInstaller;
  Open(Info());
  Click("update_button");
  EXPECT_TRUE(WaitFor([&] { return ToastLevelIs(ToastMsg::TOAST_INFO); }));
  EXPECT_TRUE(ToastText().contains(kBundle));
  EXPECT_TRUE(logs_.QtContains("self update:"));
  EXPECT_TRUE(QFileInfo(UpdateFolder() + "/" + kBundle).isDir());
  EXPECT_TRUE(Offering());
  EXPECT_EQ(exits_, 0);
  EXPECT_FALSE(QFileInfo::exists(UpdateFolder() + "/update_mac.sh"));
}

TEST_F(UpdateVersionDialogTest, ProgramOutsideABundleSaysWhereTheVerifiedPackageWasUnpacked) {
  // This path has no bundle above it, so there is nothing to replace. The package is still checked
  // and unpacked, and the toast says where to find it.
  context_.program_folder = [this] { return dir_.path(); };
  Open(Info());
  Click("update_button");
  const QString unpacked = QDir(UpdateFolder()).absoluteFilePath(kBundle);
  EXPECT_TRUE(WaitFor([&] { return ToastLevelIs(ToastMsg::TOAST_INFO); }));
  EXPECT_EQ(ToastText(), "新版本已下载并校验通过，已解压到：" + unpacked +
                             "。本程序不是从应用包运行的，无法自动安装，请手动安装。");
  EXPECT_FALSE(ToastText().contains(kFailed));
  EXPECT_TRUE(QFileInfo(unpacked + "/Contents/MacOS/cantiva").isFile());
  EXPECT_TRUE(installs_.isEmpty());
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(Offering());
}

TEST(UpdateScriptTest, ScriptIsValidBash) {
  QProcess bash;
  // With -n bash reads the script and reports syntax errors without running any command.
  bash.start("bash", {"-n", CANTIVA_UPDATE_SCRIPT});
  // Also false when bash could not be started, which keeps the exit code below from being read
  // without a finished run.
  ASSERT_TRUE(bash.waitForFinished());
  EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace cantiva::test
