// The home window's start-up questions: crash report, update offer and restoration, each
// after the previous one closed.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "home_window_fixture.h"
#include "models/local/setting_keys.h"
#include "models/network/network_time_limits.h"
#include "util/path_utils.h"
#include "view/dialog/confirm/op_sel_dialog.h"
#include "view/dialog/crash/upload_crash_dialog.h"
#include "view/dialog/update/update_version_dialog.h"

namespace cantiva::test {
namespace {

// The number is also the base name of the backup file that CrashedWork writes, 5.mela3, so the two
// have to change together.
constexpr int kCrashedWork = 5;

class HomeStartupTest : public HomeWindowFixture {
 protected:
  // The tests script the service and count its requests, so set-up stops here if it did not come
  // up.
  void SetUp() override {
    ASSERT_TRUE(service_);
    StartProvider();
  }
  // Stores the id of the work that was open at the crash and, with |with_backup|, a backup file
  // for it. The id alone sets up the case in which there is nothing to restore.
  void CrashedWork(bool with_backup) {
    PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, kCrashedWork);
    if (!with_backup) return;
    QDir().mkpath(PathUtils::GetAutoBackupRoot());
    ASSERT_TRUE(WriteFile(PathUtils::GetAutoBackupRoot() + "/5.mela3", "backup"));
  }
  QString CrashWorkSetting() {
    return Setting(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId);
  }
  // Counts the requests sent so far, which shows whether the check has run even when no dialog
  // came of it.
  int UpdateChecks() const { return service_->RequestsTo("/version/update").size(); }
};

TEST_F(HomeStartupTest, ConsentThenUpdateThenRestorationEachAfterThePreviousClosed) {
  // All three questions are due at once, so only the window's own ordering can keep them apart.
  PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, "dump-1");
  CrashedWork(true);
  OfferBuild(41);
  Open();
  UploadCrashDialog* consent = WaitForShownDialog<UploadCrashDialog>();
  ASSERT_NE(consent, nullptr);
  // An absence needs time to show: without this pause, a check sent just after the dialog appeared
  // would escape the count below.
  Settle();
  EXPECT_EQ(UpdateChecks(), 0) << "the update check ran before the consent was answered";
  consent->reject();

  UpdateVersionDialog* update = WaitForShownDialog<UpdateVersionDialog>();
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(UpdateChecks(), 1);
  Settle();
  EXPECT_EQ(FindShownDialog<OpSelDialog>(), nullptr) << "asked to restore during the offer";
  update->reject();

  OpSelDialog* restore = WaitForShownDialog<OpSelDialog>();
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->getTitle(), QString::fromUtf8("恢复工程文件"));
  EXPECT_EQ(restore->getContent(),
            QString::fromUtf8("检测到程序意外退出，是否打开并恢复上次编辑的工程文件？"));
  // The stored id is back at 0 while the question is still open, before either answer is given.
  EXPECT_EQ(CrashWorkSetting(), "0");
  restore->accept();
  // Restoring needs no login: nobody is signed in.
  EXPECT_FALSE(account_.isConnect());
  EXPECT_EQ(hand_overs_, QList<HandOver>({{UserWorkCenter::Restoration, kCrashedWork, ""}}));
  EXPECT_EQ(editors_made_, 1);
}

TEST_F(HomeStartupTest, AnUpdateCheckRefusedOrTooSlowCountsAsNoUpdate) {
  // 1500 ms is well below the second script's delay of 6000 ms, so that reply runs into the limit,
  // while the first script fails at once with status 500.
  const ScopedServiceTimeLimit short_limit(1500);
  const QList<QJsonObject> scripts{{{"status", 500}}, {{"delay_ms", 6000}}};
  for (const QJsonObject& script : scripts) {
    CrashedWork(true);
    service_->Script("/version/update", script);
    Open();
    OpSelDialog* restore = WaitForShownDialog<OpSelDialog>(10000);
    ASSERT_NE(restore, nullptr) << QJsonDocument(script).toJson().toStdString();
    EXPECT_EQ(FindShownDialog<UpdateVersionDialog>(), nullptr);
    restore->reject();
    // home_ is a QPointer and becomes null here. The next round stores the id again, since
    // start-up clears it, and opens a new window.
    delete home_.data();
  }
  EXPECT_TRUE(hand_overs_.isEmpty());
}

TEST_F(HomeStartupTest, AWorkWithoutBackupIsNotOfferedAndItsIdIsClearedAnyway) {
  CrashedWork(false);
  Open();
  // The cleared id is the sign that start-up has got as far as the crashed work; a missing dialog
  // would prove nothing before that.
  ASSERT_TRUE(WaitFor([this] { return CrashWorkSetting() == "0"; }));
  Settle();
  EXPECT_EQ(FindShownDialog<OpSelDialog>(), nullptr);
}

TEST_F(HomeStartupTest, TheIgnoredBuildIsNotOfferedAndTheRestorationFollows) {
  PutSetting(settings::kGroupAppVersion, settings::kAppVersionIgnoreVersionCode, 41);
  CrashedWork(true);
  OfferBuild(41);
  Open();
  ASSERT_NE(WaitForShownDialog<OpSelDialog>(), nullptr);
  EXPECT_EQ(FindShownDialog<UpdateVersionDialog>(), nullptr);
}

TEST_F(HomeStartupTest, ARememberedConsentUploadsAtOnceWithoutADialog) {
  PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, "dump-1");
  PutSetting(settings::kGroupCrashWithLog, settings::kNotShowUploadCrashTips, true);
  const QString dumps = PathUtils::getMiniDumpPathByPlatform("mac");
  QDir().mkpath(dumps);
  ASSERT_TRUE(WriteFile(dumps + "/dump-1.dmp", "dump"));
  Open();
  EXPECT_EQ(FindShownDialog<UploadCrashDialog>(), nullptr);
  ASSERT_TRUE(WaitFor([this] { return home_sensors_.crash_events == QStringList({"dump-1"}); }));
  // The check has gone out by the time the crash event is recorded, although no dialog was there
  // to be closed.
  EXPECT_EQ(UpdateChecks(), 1);
  EXPECT_EQ(FindShownDialog<UploadCrashDialog>(), nullptr);
}

TEST_F(HomeStartupTest, AFirstStartWithNothingStoredStaysQuietAndSignedOut) {
  Open();
  // Waiting for the request first makes the quiet that follows meaningful: start-up has reached
  // the service by then.
  ASSERT_TRUE(WaitFor([this] { return UpdateChecks() == 1; }));
  Settle();
  EXPECT_TRUE(NoDialogShown());
  EXPECT_EQ(ToastText(), "");
  EXPECT_EQ(AccountText(), QString::fromUtf8("点击登录账户"));
}

}  // namespace
}  // namespace cantiva::test
