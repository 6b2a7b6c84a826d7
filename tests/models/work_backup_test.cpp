/*
 * Checks that a backup can bring a work back and that saving never leaves a project unreadable.
 * Restoration reads the backup stored under a work's id; for a listed work it also rewrites the
 * project file, for an unlisted one it opens the work unsaved. The later tests run saves and
 * backups against ongoing edits, and kill a child process in the middle of its writing. Files are
 * parsed again from disk, because the work in memory would not show a bad write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include "util/path_utils.h"
#include "work_center_fixture.h"

namespace cantiva::test {
namespace {

using Center = UserWorkCenter;

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WorkBackupTest : public WorkCenterFixture {
 protected:
  // A listed project and its row id, with another work in front.
  int ListedProjectInBackground(const QString& project) {
    // Opening the new work closes the listed one, so a later restoration cannot be answered by the
    // work still in front.
    const int id = OpenAndWait(Center::Path, -1, project);
    OpenAndWait(Center::New, -1, QString());
    return id;
  }

  // Returns void because ASSERT_TRUE leaves the function with a plain return. Callers pass a tempo
  // other than the default 120, which tells the backup's content from the project's.
  void WriteBackup(int id, float bpm) {
    auto work = Center::CreateEmptyWork();
    work->ModifyTempo(0, bpm);
    QDir().mkpath(QFileInfo(BackupPath(id)).absolutePath());
    ASSERT_TRUE(ProjectFileManager().WriteWorkFile(work, BackupPath(id)));
  }
};

TEST_F(WorkBackupTest, RestoringAListedWorkReplacesItsProjectWithTheBackup) {
  const QString project = WriteProject("restore.mela3");
  const int id = ListedProjectInBackground(project);
  WriteBackup(id, 90.0f);
  EXPECT_TRUE(center_->IsHasCrashWork(id));
  ASSERT_EQ(OpenAndWait(Center::Restoration, id, QString()), id);
  EXPECT_EQ(center_->GetCurWork()->project_file_path(), project);
  EXPECT_FLOAT_EQ(center_->GetCurWork()->GetTempoByIndex(0)->tempo(), 90.0f);
  // Reads the project from disk again: 90 there shows that the file was replaced, not just the
  // work in memory.
  const auto reread = Center::ParseWorkFile(project);
  ASSERT_TRUE(reread);
  EXPECT_FLOAT_EQ(reread->GetTempoByIndex(0)->tempo(), 90.0f);
  EXPECT_TRUE(QFile::exists(BackupPath(id)));
  // No intermediate file of the replacement may stay beside the project.
  EXPECT_EQ(QDir(dir_.path()).entryList({"*.restore-*"}), QStringList());
}

TEST_F(WorkBackupTest, UnreadableBackupLeavesTheProjectAsItWas) {
  const QString project = WriteProject("keep.mela3");
  const int id = ListedProjectInBackground(project);
  const QByteArray before = Contents(project);
  {
    QFile backup(BackupPath(id));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("not a project");
  }
  QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
  center_->OpenWork(Center::Restoration, id, QString());
  ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(failed.at(0).at(1).toString(), "恢复工程失败：" + BackupPath(id));
  // The backup has to be parsed before the project is touched; the byte comparison would catch
  // even a rewrite with equal content but other bytes.
  EXPECT_EQ(Contents(project), before);
  EXPECT_EQ(QDir(dir_.path()).entryList({"*.restore-*"}), QStringList());
}

TEST_F(WorkBackupTest, RestoringAnUnlistedWorkOpensItUnsavedUnderItsId) {
  WriteBackup(12345, 100.0f);
  ASSERT_EQ(OpenAndWait(Center::Restoration, 12345, QString()), 12345);
  // No record has this id, so there is no project to write back to and the work stays unsaved.
  EXPECT_TRUE(center_->WorkIsUnSave(12345));
  EXPECT_TRUE(center_->HasBackupTimer(12345));
}

TEST_F(WorkBackupTest, MissingBackupFails) {
  QSignalSpy failed(center_.get(), &Center::SnOpenWorkFailByWorkCenter);
  center_->OpenWork(Center::Restoration, 4242, QString());
  ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
  EXPECT_EQ(failed.at(0).at(0).toString(), BackupPath(4242));
  EXPECT_FALSE(center_->IsHasCrashWork(4242));
}

TEST_F(WorkBackupTest, EditingWhileSavesAndBackupsRunIsSafe) {
  center_->set_backup_interval(std::chrono::milliseconds(1));
  const int id = OpenAndWait(Center::New, -1, QString());
  const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(*center_);
  const QString project = dir_.filePath("busy.mela3");
  QSignalSpy saved(center_.get(), &Center::SnSaveWork2FileSuccessByWorkCenter);
  // Thirty rounds of 20 notes make the 600 expected below. Rounds 2, 5, 8 and so on up to 29 save
  // as a copy, the others save normally, all to the same path.
  for (int round = 0; round < 30; ++round) {
    AddNotes(*work, 20);
    center_->MarkFrontWorkEdited();
    // The id is read anew in each round because an early save replaces the temporary id with the
    // row id.
    center_->SaveWork2File(center_->GetFrontWorkId(), project, round % 3 == 2);
    // The condition is never true, so this just runs the event loop for a moment and lets timers
    // and answers in between the edits.
    WaitFor([] { return false; }, 5);
  }
  ASSERT_TRUE(WaitFor([&] { return saved.size() == 30; }));
  QThreadPool::globalInstance()->waitForDone();
  const auto reread = Center::ParseWorkFile(project);
  ASSERT_TRUE(reread);
  // The newest save must win. If an older one finished last, the file would hold fewer notes, for
  // example 580.
  EXPECT_EQ(reread->DefaultSingPattern()->NoteCount(), 600);
  EXPECT_NE(center_->GetFrontWorkId(), id);
  // The newest work's first backup of its edits comes from its timer, through the event loop.
  center_->MarkFrontWorkEdited();
  const QString backup = BackupPath(center_->GetFrontWorkId());
  EXPECT_TRUE(WaitFor([&backup] { return Center::ParseWorkFile(backup) != nullptr; }));
}

// The child (tests/models/save_child) saves and backs up a growing song until it is killed.
TEST_F(WorkBackupTest, KillDuringSaveOrBackupLeavesTheLastSavedProjectReadable) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QString folder = dir_.filePath(QString("child%1").arg(attempt));
    QDir().mkpath(folder);
    QProcess child;
    child.start(CANTIVA_WORK_SAVE_CHILD, {folder});
    ASSERT_TRUE(child.waitForStarted());
    // Killing before the first "saved" would prove nothing, as there might be no project yet. An
    // early exit ends the wait too and is caught by the assertion below.
    ASSERT_TRUE(WaitFor(
        [&] {
          child.waitForReadyRead(10);
          return child.readAllStandardOutput().contains("saved") ||
                 child.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(child.state(), QProcess::Running);
    // The delays of 100, 250 and 400 make the kill land at different points of the child's work.
    WaitFor([] { return false; }, 100 + 150 * attempt);
    child.kill();
    child.waitForFinished();
    EXPECT_TRUE(Center::ParseWorkFile(folder + "/song.mela3")) << attempt;
    // Must come before GetAutoBackupRoot, which then points into the child's data folder.
    ScopedPathRootOverride child_roots(PathRoots{folder + "/data", QString()});
    const QDir backups(PathUtils::GetAutoBackupRoot());
    const QStringList names = backups.entryList({"*.mela3"}, QDir::Files);
    // Without a backup the loop below would pass without checking anything.
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
      EXPECT_TRUE(Center::ParseWorkFile(backups.filePath(name))) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace cantiva::test
