/*
 * Checks how a start decides which backed-up work to offer, from the marker file the previous run
 * left and the work id in the settings. A run takes over the marker at its start, records backup
 * ids in it while it works and removes it in its exit sequence. A marker still present at the next
 * start therefore means a killed run, and its last id goes to the settings. Calling Start() twice
 * plays two runs in one process.
 */
#include "view/shell/run_marker.h"

#include <gtest/gtest.h>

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
  }
  static void StoreWorkToRestore(int id) {
    ModelProvider::instance()->LocalReqPutData(settings::kGroupCrashWithLog,
                                               settings::kLatestCrashWorkId, id);
  }
  static int WorkToRestore() {
    // The fallback -7 is no id used here, so a missing key cannot pass for a stored 0.
    return ModelProvider::instance()->LocalReqGetIntData(settings::kGroupCrashWithLog,
                                                         settings::kLatestCrashWorkId, -7);
  }
  // The fixture doesn't create this subdirectory, so the first start has to.
  QString MarkerDir() const { return dir_.filePath("dumps"); }
  QString MarkerPath() const { return QDir(MarkerDir()).filePath(kRunMarkerName); }
  bool Start() const { return TakeOverRunMarker(MarkerDir()); }

  QTemporaryDir dir_;
};

// What the previous run left in its marker, and what the next start stores to restore.
struct MarkerCase {
  const char* name;
  QList<int> recorded;
  bool removed;
  int restored;
};

TEST_F(RunMarkerTest, AStartAfterAKilledRunOffersOnlyTheBackupItsMarkerNames) {
  const MarkerCase cases[] = {
      {"killed untouched", {}, false, 0},
      {"killed with unsaved edits backed up", {345}, false, 345},
      {"killed after saving the backed-up edits", {345, 0}, false, 0},
      {"killed after editing again", {345, 0, 678}, false, 678},
      {"ended by its exit sequence with unsaved edits", {345}, true, 0},
  };
  // The first Start() is the run that gets killed, the second is the one that looks at its marker.
  // The last record wins: {345, 0, 678} gives 678, while {345, 0} gives 0 because 0 says that
  // nothing is unsaved.
  for (const MarkerCase& c : cases) {
    StoreWorkToRestore(settings::kLatestCrashWorkIdDefault);
    ASSERT_TRUE(Start()) << c.name;
    EXPECT_TRUE(QFile::exists(MarkerPath())) << c.name;
    for (int id : c.recorded) EXPECT_TRUE(RecordUnsavedBackup(MarkerDir(), id)) << c.name;
    if (c.removed) RemoveRunMarker(MarkerDir());
    ASSERT_TRUE(Start()) << c.name;
    EXPECT_EQ(WorkToRestore(), c.restored) << c.name;
  }
}

TEST_F(RunMarkerTest, EachStartsMarkerNamesNoBackup) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RecordUnsavedBackup(MarkerDir(), 345));
  ASSERT_TRUE(Start());
  // The second start has stored 345. Without this reset the final 0 could not show that its new
  // marker dropped that id.
  StoreWorkToRestore(settings::kLatestCrashWorkIdDefault);
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 0);
}

TEST_F(RunMarkerTest, ARecordAfterTheExitSequenceLeavesNoMarker) {
  ASSERT_TRUE(Start());
  RemoveRunMarker(MarkerDir());
  // Recording needs an existing marker and must not create one, or a clean exit would look like a
  // killed run.
  EXPECT_FALSE(RecordUnsavedBackup(MarkerDir(), 345));
  EXPECT_FALSE(QFile::exists(MarkerPath()));
}

TEST_F(RunMarkerTest, ACrashKeepsTheWorkItsMarkerNamed) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RecordUnsavedBackup(MarkerDir(), 12));
  // An id already in the settings takes precedence: 7 stays although the marker names 12.
  StoreWorkToRestore(7);
  ASSERT_TRUE(Start());
  EXPECT_EQ(WorkToRestore(), 7);
}

}  // namespace
}  // namespace cantiva
