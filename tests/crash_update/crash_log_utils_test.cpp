/*
 * Checks how a crash dump, with or without the work's backup, is packed, uploaded and cleaned up.
 * A test writes a dump, starts the upload and then compares the dump folder on this side with the
 * uploads folder the service fills. Archive, Staging and Arrived give the three places for one
 * dump id: upload_d1.zip and the folder upload_d1 beside the dumps, and upload_d1.zip at the
 * service. Crash events and logs show whether the upload counted as a success.
 */
#include "view/dialog/crash/crash_log_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include "crash_update_fixture.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"

namespace cantiva::test {
namespace {

// The number is also the name of the backup that WriteBackup makes, 7.mela3; change both together.
constexpr int kWorkId = 7;
// Must be long enough for a second upload to start and finish meanwhile, yet shorter than the time
// WaitFor allows.
constexpr int kSlowReplyMs = 3000;

class CrashLogUtilsTest : public CrashUpdateFixture {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so the tests can use service_ without a check.
    ASSERT_TRUE(service_);
    // Starts from the current configuration, so that the service keeps its other settings.
    QJsonObject config = service_->config();
    config.insert("uploads_dir", uploads_);
    service_->Configure(config);
    StartProvider();
    PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, "pending");
  }

  QString DumpFolder() const { return PathUtils::getMiniDumpPathByPlatform("mac"); }
  QString Archive(const QString& id) const { return DumpFolder() + "/upload_" + id + ".zip"; }
  QString Staging(const QString& id) const { return DumpFolder() + "/upload_" + id; }
  QString Arrived(const QString& id) const { return uploads_ + "/upload_" + id + ".zip"; }

  void WriteDump(const QString& id) {
    // ASSERT leaves this helper only; the calling test goes on after a failed write.
    ASSERT_TRUE(WriteFile(DumpFolder() + "/" + id + ".dmp", "dump of " + id.toUtf8()));
  }
  void WriteBackup() {
    ASSERT_TRUE(WriteFile(PathUtils::GetAutoBackupRoot() + "/7.mela3", "backup"));
  }

  // Uploads and waits until the service has answered and the archive is gone.
  void UploadAndWait(const QString& id, bool add_work) {
    CrashLogUtils::instance()->UploadCrashLogWithProFile(id, kWorkId, add_work);
    // The wait ends at once if there is no archive, so it relies on the upload call having made
    // the archive before it returns.
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(Archive(id)); }));
  }

  void ExpectAfterUpload(const QString& id) {
    EXPECT_FALSE(QFileInfo::exists(Archive(id)));
    EXPECT_TRUE(QFileInfo(Staging(id)).isDir());
    EXPECT_EQ(Setting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId), "");
  }

  // Initialised before SetUp can check service_, hence the null test here.
  const QString uploads_ = service_ ? service_->folder() + "/uploads" : QString();
};

TEST_F(CrashLogUtilsTest, ArchiveHoldsTheDumpAndTheBackupOnlyWhenAskedAndPresent) {
  struct Case {
    const char* id;
    bool add_work;
    bool backup_present;
    QStringList names;
  };
  const QList<Case> cases{
      {"d1", true, true, {"7.mela3", "d1.dmp"}},
      {"d2", false, true, {"d2.dmp"}},
      {"d3", true, false, {"d3.dmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Takes away the backup of the case before; otherwise d3 would still find the one written for
    // d2.
    QFile::remove(PathUtils::GetAutoBackupRoot() + "/7.mela3");
    if (c.backup_present) WriteBackup();
    WriteDump(c.id);
    UploadAndWait(c.id, c.add_work);
    // The archive may vanish before the event is noted, so the event gets its own wait.
    ASSERT_TRUE(WaitFor([&] { return sensors_.crash_events.contains(c.id); }));
    EXPECT_EQ(ZipNames(Arrived(c.id)), c.names);
    ExpectAfterUpload(c.id);
  }
  const QJsonArray requests = service_->RequestsTo("/diag/upload");
  ASSERT_EQ(requests.size(), cases.size());
  const QJsonObject first = requests.first().toObject();
  EXPECT_EQ(first["query"]["debug"], "true");
  const QJsonArray parts = first["parts"].toArray();
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts.first()["name"], "dump");
}

TEST_F(CrashLogUtilsTest, RefusedUploadIsLoggedAndTheArchiveRemoved) {
  // The archive must go after a refusal as well, or UploadAndWait would run out of time.
  service_->Script("/diag/upload", {{"status", 500}});
  WriteDump("d1");
  UploadAndWait("d1", false);
  ExpectAfterUpload("d1");
  EXPECT_TRUE(logs_.Contains(google::GLOG_WARNING, "上传失败======："));
  EXPECT_TRUE(sensors_.crash_events.isEmpty());
}

TEST_F(CrashLogUtilsTest, MissingDumpSendsNothing) {
  CrashLogUtils::instance()->UploadCrashLogWithProFile("absent", kWorkId, true);
  ExpectAfterUpload("absent");
  // The condition is never true, so events are served for the full 200 ms and a request sent by
  // mistake has time to arrive.
  ServeEventsUntil([] { return false; }, 200);
  EXPECT_TRUE(service_->RequestsTo("/diag/upload").isEmpty());
}

TEST_F(CrashLogUtilsTest, UnsafeDumpIdSendsNothing) {
  CrashLogUtils::instance()->UploadCrashLogWithProFile("../d1", kWorkId, false);
  EXPECT_EQ(Setting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId), "");
  // Put into the staging name, this id would give upload_../d1, whose first part is an ordinary
  // folder called "upload_..".
  EXPECT_FALSE(QFileInfo::exists(PathUtils::GetConfigurationLocation() + "/upload_.."));
  ServeEventsUntil([] { return false; }, 200);
  EXPECT_TRUE(service_->RequestsTo("/diag/upload").isEmpty());
}

TEST_F(CrashLogUtilsTest, LeftoverStagingFolderIsEmptiedFirst) {
  ASSERT_TRUE(QDir().mkpath(Staging("d1")));
  ASSERT_TRUE(WriteFile(Staging("d1") + "/stale.txt", "old"));
  WriteDump("d1");
  UploadAndWait("d1", false);
  EXPECT_EQ(ZipNames(Arrived("d1")), QStringList{"d1.dmp"});
  EXPECT_FALSE(QFileInfo::exists(Staging("d1") + "/stale.txt"));
}

TEST_F(CrashLogUtilsTest, TwoUploadsIgnoreEachOthersReplies) {
  service_->Script("/diag/upload", {{"delay_ms", kSlowReplyMs}});
  WriteDump("slow");
  WriteDump("fast");
  CrashLogUtils::instance()->UploadCrashLogWithProFile("slow", kWorkId, false);
  // The slow request must have reached the service before the script is removed, or it would be
  // answered without the delay.
  ASSERT_TRUE(WaitFor([&] { return service_->RequestsTo("/diag/upload").size() == 1; }));
  QJsonObject config = service_->config();
  config.remove("script");
  service_->Configure(config);
  UploadAndWait("fast", false);
  // The reply to "fast" must leave the other upload's archive alone, as that one is still waiting
  // for its answer.
  EXPECT_TRUE(QFileInfo::exists(Archive("slow")));
  EXPECT_EQ(sensors_.crash_events, QStringList{"fast"});

  EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(Archive("slow")); }));
  EXPECT_EQ(sensors_.crash_events, (QStringList{"fast", "slow"}));
}

}  // namespace
}  // namespace cantiva::test
