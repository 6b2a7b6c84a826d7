// Which backup a restore may offer and copy: only one holding edits its project does not.
#include "models/work/backup_restore_rule.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <optional>

#include "work_center_fixture.h"

namespace cantiva::test {
namespace {

using Center = UserWorkCenter;

// A fixed UTC time keeps the file times apart by exact seconds, whatever the clock or time zone of
// the machine.
const QDateTime kNoon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Writes |path| and sets its modification time |seconds| after noon.
void WriteAt(const QString& path, int seconds) {
  QFile file(path);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("song");
  // Written out first: a flush after the time is set would move it to now.
  ASSERT_TRUE(file.flush());
  ASSERT_TRUE(file.setFileTime(kNoon.addSecs(seconds), QFileDevice::FileModificationTime));
}

struct RuleCase {
  const char* name;
  // Seconds after noon; without a value the file is not written at all.
  std::optional<int> backup_at;
  std::optional<int> project_at;
  // Whether the project has a known path. A listed project without a file is one that has gone, an
  // unlisted one was never saved.
  bool listed;
  bool offered;
};

// The backup must be strictly newer: 52 against 51 is offered, 50 against 50 is not. With no
// project file a backup is enough, and without a backup nothing is offered.
TEST(BackupRestoreRuleTest, OnlyABackupNewerThanTheLastSaveHoldsUnsavedEdits) {
  const RuleCase cases[] = {
      {"saved after the last backup", 50, 51, true, false},
      {"saved in the same moment", 50, 50, true, false},
      {"edited and backed up after the last save", 52, 51, true, true},
      {"never saved", 50, std::nullopt, false, true},
      {"project file gone", 50, std::nullopt, true, true},
      {"no backup", std::nullopt, 51, true, false},
      {"no backup, never saved", std::nullopt, std::nullopt, false, false},
  };
  for (const RuleCase& c : cases) {
    // A new folder for each case, so a file left by the previous one cannot stand in for a missing
    // one.
    QTemporaryDir dir;
    const QString backup = dir.filePath("7.mela3");
    const QString project = dir.filePath("song.mela3");
    if (c.backup_at) WriteAt(backup, *c.backup_at);
    if (c.project_at) WriteAt(project, *c.project_at);
    EXPECT_EQ(BackupHoldsUnsavedEdits(backup, c.listed ? project : QString()), c.offered) << c.name;
  }
}

class UnsavedBackupTest : public WorkCenterFixture {
 protected:
  // Waits for the backup timer to write the backup of |id|.
  bool BackedUp(int id) {
    return WaitFor([&] { return center_->unsaved_backup_id() == id; }, 5000);
  }
  // Serves events for several backup intervals.
  void LetTimersRun() {
    // The predicate never holds, so the whole 400 ms pass. With a shorter wait, a check that
    // nothing was written could succeed merely because no backup was due yet.
    WaitFor([] { return false; }, 400);
  }
  // A readable backup of |id| written |seconds| after noon.
  void WriteBackupAt(int id, int seconds) {
    // No backup may have run yet, so the folder has to be made first; an existing one is no error.
    QDir().mkpath(QFileInfo(BackupPath(id)).absolutePath());
    ASSERT_TRUE(ProjectFileManager().WriteWorkFile(Center::CreateEmptyWork(), BackupPath(id)));
    QFile backup(BackupPath(id));
    // ReadWrite keeps the content; WriteOnly alone would empty the backup just written.
    ASSERT_TRUE(backup.open(QIODevice::ReadWrite));
    ASSERT_TRUE(backup.setFileTime(kNoon.addSecs(seconds), QFileDevice::FileModificationTime));
  }
};

TEST_F(UnsavedBackupTest, AnUntouchedWorkIsNeverBackedUp) {
  // Watching starts before the work opens, so a signal sent while opening would be counted too.
  QSignalSpy named(center_.get(), &Center::SnUnsavedBackupChanged);
  const int id = OpenAndWait(Center::New, -1, QString());
  LetTimersRun();
  EXPECT_FALSE(QFile::exists(BackupPath(id)));
  EXPECT_FALSE(center_->HasUnsavedEdits(id));
  // 0 stands for no backup with unsaved edits.
  EXPECT_EQ(center_->unsaved_backup_id(), 0);
  EXPECT_TRUE(named.isEmpty());
}

TEST_F(UnsavedBackupTest, EditsAreBackedUpUntilSavedAndAgainAfterTheNextEdit) {
  QSignalSpy named(center_.get(), &Center::SnUnsavedBackupChanged);
  const QString project = WriteProject("listed.mela3");
  const int id = OpenAndWait(Center::Path, -1, project);
  center_->MarkFrontWorkEdited();
  EXPECT_TRUE(center_->HasUnsavedEdits(id));
  ASSERT_TRUE(BackedUp(id));
  EXPECT_TRUE(center_->IsHasCrashWork(id));
  ASSERT_EQ(named.size(), 1);
  // The signal carries the id of the work whose backup holds unsaved edits, and 0 once there is
  // none.
  EXPECT_EQ(named.at(0).at(0).toInt(), id);

  // The last argument is true for a save-as; this plain save is the one that clears the edits.
  ASSERT_TRUE(SaveAndWait(id, project, false));
  EXPECT_FALSE(center_->HasUnsavedEdits(id));
  EXPECT_EQ(center_->unsaved_backup_id(), 0);
  EXPECT_EQ(named.last().at(0).toInt(), 0);
  // Saved after the last backup: not written again, and its backup is not worth restoring.
  const QDateTime written = QFileInfo(BackupPath(id)).lastModified();
  LetTimersRun();
  EXPECT_EQ(QFileInfo(BackupPath(id)).lastModified(), written);
  EXPECT_FALSE(center_->IsHasCrashWork(id));

  // The save must not end backups for good: the next edit makes the work due again.
  center_->MarkFrontWorkEdited();
  ASSERT_TRUE(BackedUp(id));
  EXPECT_TRUE(center_->IsHasCrashWork(id));
}

TEST_F(UnsavedBackupTest, ASaveAsLeavesTheEditsUnsaved) {
  const int id = OpenAndWait(Center::New, -1, QString());
  center_->MarkFrontWorkEdited();
  ASSERT_TRUE(BackedUp(id));
  // The copy gets the edits, but the work's own project does not, so its backup still counts.
  ASSERT_TRUE(SaveAndWait(id, dir_.filePath("copy.mela3"), true));
  EXPECT_TRUE(center_->HasUnsavedEdits(id));
  EXPECT_EQ(center_->unsaved_backup_id(), id);
}

TEST_F(UnsavedBackupTest, ClosingTheWorkLeavesNoBackupToOffer) {
  const int id = OpenAndWait(Center::New, -1, QString());
  center_->MarkFrontWorkEdited();
  ASSERT_TRUE(BackedUp(id));
  // Opening another work closes the first, and its backup is given up although the edits were
  // never saved.
  OpenAndWait(Center::New, -1, QString());
  EXPECT_EQ(center_->unsaved_backup_id(), 0);
}

TEST_F(UnsavedBackupTest, AFirstSaveClearsTheBackupUnderTheTemporaryId) {
  const int temp_id = OpenAndWait(Center::New, -1, QString());
  center_->MarkFrontWorkEdited();
  ASSERT_TRUE(BackedUp(temp_id));
  ASSERT_TRUE(SaveAndWait(temp_id, dir_.filePath("first.mela3"), false));
  EXPECT_EQ(center_->unsaved_backup_id(), 0);
  // The first save gives the work a new id in place of the temporary one. The change may come
  // after the save's reply, so wait for it before asking under the new id.
  ASSERT_TRUE(WaitFor([&] { return center_->GetFrontWorkId() != temp_id; }));
  // The saved state has to move along with the id.
  EXPECT_FALSE(center_->HasUnsavedEdits(center_->GetFrontWorkId()));
}

TEST_F(UnsavedBackupTest, ARestoredWorkWithoutProjectIsItsBackupsUnsavedEdits) {
  // Only a backup exists under this id and no project was written for it, so nothing but the
  // backup holds the song.
  WriteBackupAt(4242, 0);
  ASSERT_EQ(OpenAndWait(Center::Restoration, 4242, QString()), 4242);
  EXPECT_TRUE(center_->HasUnsavedEdits(4242));
  EXPECT_EQ(center_->unsaved_backup_id(), 4242);
}

TEST_F(UnsavedBackupTest, RestoringNeverReplacesANewerSave) {
  const QString project = WriteProject("newer.mela3");
  const int id = OpenAndWait(Center::Path, -1, project);
  // Another work takes the front, so the project is known under its id but no longer open when the
  // restore starts.
  OpenAndWait(Center::New, -1, QString());
  // One minute before noon, while the project is set to noon below, so the save is the newer of
  // the two.
  WriteBackupAt(id, -60);
  {
    // The inner scope closes the file before its content is read for the comparison.
    QFile saved(project);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(kNoon, QFileDevice::FileModificationTime));
  }
  const QByteArray before = [&] {
    QFile file(project);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  // Attached before the restore is asked for, so an early failure is not missed.
  QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
  center_->OpenWork(Center::Restoration, id, QString());
  ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(failed.at(0).at(1).toString(), "恢复工程失败：" + BackupPath(id));
  QFile file(project);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A refused restore must leave every byte of the project as it was.
  EXPECT_EQ(file.readAll(), before);
}

TEST_F(UnsavedBackupTest, TheRestoredProjectKeepsThePermissionsOfTheOneItReplaces) {
  const QString project = WriteProject("shared.mela3");
  // 0644: the owner writes, everyone reads.
  const QFileDevice::Permissions mode_bits =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(project, shared));
  const int id = OpenAndWait(Center::Path, -1, project);
  OpenAndWait(Center::New, -1, QString());
  // An hour after the project's time, so this restore is allowed and really replaces the file.
  WriteBackupAt(id, 3600);
  {
    QFile saved(project);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(kNoon, QFileDevice::FileModificationTime));
  }
  ASSERT_EQ(OpenAndWait(Center::Restoration, id, QString()), id);
  // Qt also reports flags for the current user; the mask leaves owner, group and other. A restored
  // file put in place of the old one would have its own permissions unless the old ones are
  // carried over.
  EXPECT_EQ(QFile::permissions(project) & mode_bits, shared);
}

}  // namespace
}  // namespace cantiva::test
