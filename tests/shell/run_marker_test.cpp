#include "view/shell/run_marker.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "models/local/setting_keys.h"
#include "shell_fixtures.h"

namespace cantiva {
namespace {

class RunMarkerTest : public test::WithSettingsStore {
 protected:
  // The settings file outlives a test: each starts with nothing to restore.
  void SetUp() override {
    WithSettingsStore::SetUp();
    StoreWorkToRestore(settings::kLatestCrashWorkIdDefault);
    ASSERT_TRUE(QDir().mkpath(BackupRoot()));
  }
  static void StoreWorkToRestore(int id) {
    ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                               settings::kLatestCrashWorkId, id);
  }
  static int WorkToRestore() {
    return ModelProvider::instance()->LocalReqGetIntData(settings::kGroupCrashWithLog,
                                                         settings::kLatestCrashWorkId, -7);
  }
  QString MarkerDir() const { return dir_.filePath("dumps"); }
  QString BackupRoot() const { return dir_.filePath("backup"); }
  // A backup written |seconds_ago| before a fixed moment.
  void WriteBackup(const QString& name, int seconds_ago) const {
    QFile backup(QDir(BackupRoot()).filePath(name));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("backup");
    // Written out first: a flush after the time is set would move it to now.
    ASSERT_TRUE(backup.flush());
    const QDateTime written =
        QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).addSecs(-seconds_ago);
    ASSERT_TRUE(backup.setFileTime(written, QFileDevice::FileModificationTime));
  }
  bool Start() const { return TakeOverRunMarker(MarkerDir(), BackupRoot()); }

  QTemporaryDir dir_;
};

TEST_F(RunMarkerTest, AStartAfterAKilledRunOffersTheNewestBackup) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(QFile::exists(QDir(MarkerDir()).filePath(kRunMarkerName)));
  EXPECT_EQ(WorkToRestore(), 0);
  // Killed: no exit sequence removes the marker.
  WriteBackup("12.mela3", 60);
  WriteBackup("345.mela3", 16);
  WriteBackup("notes.mela3", 0);
  WriteBackup("99.txt", 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 345);
}

TEST_F(RunMarkerTest, ARunThatEndedAsItShouldOffersNothing) {
  WriteBackup("12.mela3", 0);
  ASSERT_TRUE(Start());
  RemoveRunMarker(MarkerDir());
  EXPECT_FALSE(QFile::exists(QDir(MarkerDir()).filePath(kRunMarkerName)));
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 0);
}

TEST_F(RunMarkerTest, ACrashKeepsTheWorkItsMarkerNamed) {
  WriteBackup("12.mela3", 0);
  WriteBackup("7.mela3", 60);
  ASSERT_TRUE(Start());
  StoreWorkToRestore(7);
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 7);
}

TEST_F(RunMarkerTest, AKilledRunWithoutBackupsOffersNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 0);
}

}  // namespace
}  // namespace cantiva
