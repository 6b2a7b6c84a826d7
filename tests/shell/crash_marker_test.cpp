/*
 * Follows a crash marker from the file written at the crash to the settings read at the next
 * start. WriteCrashMarker leaves a dump id and a work id in a folder; MoveCrashMarkerToSettings
 * stores them and deletes the file, or deletes it without storing when it cannot be read.
 */
#include "view/shell/crash_marker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>

#include "models/local/setting_keys.h"
#include "shell_fixtures.h"

namespace cantiva {
namespace {

class CrashMarkerTest : public test::WithSettingsStore {
 protected:
  // The settings file outlives a test: each starts from a known dump id.
  void SetUp() override {
    WithSettingsStore::SetUp();
    ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                               settings::kLatestCrashDumpId, "none");
  }
  QString StoredDumpId() const {
    return ModelProvider::instance()->LocalReqGetQStrData(
        settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, QString("none"));
  }
  int StoredWorkId() const {
    // The fallback is none of the work ids tested, so a value that was never stored cannot pass
    // for a stored one.
    return ModelProvider::instance()->LocalReqGetIntData(settings::kGroupCrashWithLog,
                                                         settings::kLatestCrashWorkId, 12345);
  }
  QString MarkerPath() const { return QDir(dir_.path()).filePath(kCrashMarkerName); }

  QTemporaryDir dir_;
};

TEST_F(CrashMarkerTest, TheNextStartMovesTheMarkerIntoTheSettings) {
  // The dump id is the same in each round, so from the second round on it is the work id that
  // proves the move took place. The ends of the int range must survive the trip through text.
  for (const int work_id : {-1, 0, 42, INT_MAX, INT_MIN}) {
    ASSERT_TRUE(WriteCrashMarker(dir_.path().toUtf8().constData(), "a1b2-c3", work_id));
    MoveCrashMarkerToSettings(dir_.path());
    EXPECT_EQ(StoredDumpId(), "a1b2-c3") << work_id;
    EXPECT_EQ(StoredWorkId(), work_id);
    EXPECT_FALSE(QFile::exists(MarkerPath())) << work_id;
  }
}

TEST_F(CrashMarkerTest, AnUnreadableMarkerIsDeletedAndStoresNothing) {
  // In turn: an empty file, a missing second line, a work id that is no number, and an empty dump
  // id before a valid number.
  for (const QByteArray& content : {QByteArray(""), QByteArray("only-an-id\n"),
                                    QByteArray("id\nnot-a-number\n"), QByteArray("\n7\n")}) {
    QFile marker(MarkerPath());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(content);
    marker.close();
    MoveCrashMarkerToSettings(dir_.path());
    EXPECT_EQ(StoredDumpId(), "none") << content.constData();
    EXPECT_FALSE(QFile::exists(MarkerPath()));
  }
}

TEST_F(CrashMarkerTest, WithoutAMarkerNothingIsStored) {
  MoveCrashMarkerToSettings(dir_.path());
  EXPECT_EQ(StoredDumpId(), "none");
}

}  // namespace
}  // namespace cantiva
