// Saving, the automatic backup and crash restoration of UserWorkCenter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>
#include <cstdio>

#include "models/work/backup_restore_rule.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

namespace {

constexpr char kSaveMissingTips[] = "工程不存在或保存路径为空~";
constexpr char kSaveFailedTips[] = "保存失败，请重试~";

QString RestoreFailedTips(const QString& backup) { return "恢复工程失败：" + backup; }

// A copy of |source| beside |target| under a fresh name of its own, so no file of the user's
// is touched, with the permissions of |target| when it exists (the fresh name is private to
// its owner); empty when it cannot be made.
QString CopyBeside(const QString& source, const QString& target) {
  QTemporaryFile copy(target + ".restore-XXXXXX");
  QFile original(source);
  if (!copy.open() || !original.open(QIODevice::ReadOnly)) return QString();
  if (QFile::exists(target) && !copy.setPermissions(QFile::permissions(target))) return QString();
  while (!original.atEnd()) {
    const QByteArray chunk = original.read(1 << 20);
    if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) return QString();
  }
  if (!copy.flush()) return QString();
  copy.setAutoRemove(false);
  return copy.fileName();
}

bool ReplaceFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

void UserWorkCenter::GetWorkBackupPath(int id, QString& path) const {
  path = PathUtils::GetAutoBackupRoot() + "/" + QString::number(id) + ".mela3";
}

bool UserWorkCenter::IsHasCrashWork(int id) const {
  QString backup;
  GetWorkBackupPath(id, backup);
  return BackupHoldsUnsavedEdits(backup, ListedProjectPath(id));
}

QString UserWorkCenter::ListedProjectPath(int id) const {
  const std::shared_ptr<UserWorkInfo> record = GetWorkInfoById(id);
  if (!record) return QString();
  std::lock_guard lock(mutex_);
  return record->GetPath();
}

void UserWorkCenter::MarkFrontWorkEdited() {
  const auto counts = edit_counts_.find(front_work_id_);
  if (counts != edit_counts_.end()) ++counts->made;
}

bool UserWorkCenter::HasUnsavedEdits(int id) const {
  const auto counts = edit_counts_.constFind(id);
  return counts != edit_counts_.constEnd() && counts->made > counts->saved;
}

void UserWorkCenter::SetUnsavedBackup(int backup_id, const std::shared_ptr<const Work>& work,
                                      quint64 edits) {
  const bool changed = backup_id != unsaved_backup_.backup_id;
  unsaved_backup_ = UnsavedBackup{backup_id, work, edits};
  if (changed) emit SnUnsavedBackupChanged(backup_id);
}

void UserWorkCenter::BackedUp(int backup_id, const std::shared_ptr<const Work>& work,
                              quint64 edits) {
  std::shared_ptr<Work> open;
  {
    std::lock_guard lock(mutex_);
    open = open_works_.value(work->Id());
  }
  // A save that finished meanwhile may already hold everything this backup holds.
  const auto counts = edit_counts_.constFind(work->Id());
  if (open != work || counts == edit_counts_.constEnd() || edits <= counts->saved) return;
  SetUnsavedBackup(backup_id, work, edits);
}

bool UserWorkCenter::HasBackupTimer(int id) const { return backup_timers_.contains(id); }

void UserWorkCenter::SaveWork2File(int id, const QString& path, bool is_save_as) {
  std::shared_ptr<Work> work;
  {
    std::lock_guard lock(mutex_);
    work = open_works_.value(id);
  }
  if (!work || path.isEmpty()) {
    QMetaObject::invokeMethod(
        this,
        [this, path, is_save_as] {
          emit SnSaveWork2FileFailByWorkCenter(path, kSaveMissingTips, is_save_as);
        },
        Qt::QueuedConnection);
    return;
  }
  bool first_save = work->project_file_path().isEmpty();
  if (const std::shared_ptr<UserWorkInfo> listed = FindListedRecordByPath(path)) {
    // Saving onto a listed work makes this work that one; it keeps its backup timer.
    const int listed_id = listed->GetId();
    work->SetId(listed_id);
    RekeyOpenWork(id, listed_id);
    first_save = false;
  }
  const std::shared_ptr<const Work> copy = work->Clone();
  const quint64 edits = edit_counts_.value(work->Id()).made;
  file_writes_.start([this, work, copy, id, path, is_save_as, first_save, edits] {
    const bool written = ProjectFileManager().WriteWorkFile(copy, path);
    RunOnUiThread([this, work, id, path, is_save_as, first_save, written, edits] {
      FinishSave(work, id, path, is_save_as, first_save, written, edits);
    });
  });
}

void UserWorkCenter::FinishSave(const std::shared_ptr<Work>& work, int id, const QString& path,
                                bool is_save_as, bool first_save, bool written,
                                quint64 edits_written) {
  if (!written) {
    emit SnSaveWork2FileFailByWorkCenter(path, kSaveFailedTips, is_save_as);
    return;
  }
  if (!is_save_as) {
    const auto counts = edit_counts_.find(work->Id());
    if (counts != edit_counts_.end()) {
      counts->saved = std::max(counts->saved, edits_written);
      if (unsaved_backup_.work.lock() == work && unsaved_backup_.edits <= counts->saved) {
        SetUnsavedBackup(0, nullptr, 0);
      }
    }
    work->set_project_file_path(path);
    if (first_save) {
      AddWorkInfo(id, path);
    } else if (const std::shared_ptr<UserWorkInfo> record = GetWorkInfoById(work->Id())) {
      UpdateWorkInfo(work, record);
    }
  }
  emit SnSaveWork2FileSuccessByWorkCenter(is_save_as);
}

void UserWorkCenter::SlStartWorkAutoBackup(int work_id, const std::shared_ptr<Work>& work_ptr) {
  auto timer = std::make_shared<QTimer>();
  timer->setInterval(backup_interval_);
  std::weak_ptr<Work> weak_work = work_ptr;
  connect(timer.get(), &QTimer::timeout, this, [this, weak_work] {
    if (const std::shared_ptr<Work> work = weak_work.lock()) BackUp(work);
  });
  backup_timers_.insert(work_id, timer);
  timer->start();
}

// Runs on the user-interface thread at every tick: the copy is taken here, written on the pool.
// A work whose edits are all in its project file is not written again.
void UserWorkCenter::BackUp(const std::shared_ptr<Work>& work) {
  const int id = work->Id();
  std::shared_ptr<Work> open;
  {
    std::lock_guard lock(mutex_);
    open = open_works_.value(id);
  }
  if (!open || !HasUnsavedEdits(id)) return;
  const std::shared_ptr<const Work> copy = open->Clone();
  const quint64 edits = edit_counts_.value(id).made;
  QString backup;
  GetWorkBackupPath(id, backup);
  const std::weak_ptr<const Work> backed_up = open;
  file_writes_.start([this, backed_up, copy, id, backup, edits] {
    if (!ProjectFileManager().WriteWorkFile(copy, backup)) return;
    RunOnUiThread([this, backed_up, id, edits] {
      if (const std::shared_ptr<const Work> work = backed_up.lock()) BackedUp(id, work, edits);
    });
  });
}

// Restores the backup of |id| over its listed project. A project saved after the backup is
// never replaced. The backup is copied beside the project and read from that copy first; only
// a copy that reads as a song replaces the project, by a rename, so any failure leaves the
// project as it was.
void UserWorkCenter::OpenRestorationWork(int id, const QString&, OpenTicket ticket) {
  QString backup;
  GetWorkBackupPath(id, backup);
  if (!QFile::exists(backup)) {
    ReportOpenFailure(backup, RestoreFailedTips(backup), ticket);
    return;
  }
  const QString project_path = ListedProjectPath(id);
  std::shared_ptr<Work> work;
  if (project_path.isEmpty()) {
    work = ParseWorkFile(backup);
  } else if (BackupHoldsUnsavedEdits(backup, project_path)) {
    const QString checked = CopyBeside(backup, project_path);
    if (!checked.isEmpty()) work = ParseWorkFile(checked);
    if (!work || !ReplaceFile(checked, project_path)) {
      if (!checked.isEmpty()) QFile::remove(checked);
      work = nullptr;
    }
  }
  if (!work) {
    ReportOpenFailure(backup, RestoreFailedTips(backup), ticket);
    return;
  }
  work->set_project_file_path(project_path);
  const bool only_in_backup = project_path.isEmpty();
  RunOpenOutcome(ticket,
                 [this, id, work, only_in_backup] { AddOpenedWork(id, work, only_in_backup); });
}

}  // namespace cantiva
