// Saving, the automatic backup and crash restoration of UserWorkCenter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>
#include <cstdio>

#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

namespace {

constexpr char kSaveMissingTips[] = "工程不存在或保存路径为空~";
constexpr char kSaveFailedTips[] = "保存失败，请重试~";

QString RestoreFailedTips(const QString& backup) { return "恢复工程失败：" + backup; }

// A copy of |source| beside |target| under a fresh name of its own, so no file of the user's
// is touched; empty when it cannot be made.
QString CopyBeside(const QString& source, const QString& target) {
  QTemporaryFile copy(target + ".restore-XXXXXX");
  QFile original(source);
  if (!copy.open() || !original.open(QIODevice::ReadOnly)) return QString();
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
  QString path;
  GetWorkBackupPath(id, path);
  return QFile::exists(path);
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
  file_writes_.start([this, work, copy, id, path, is_save_as, first_save] {
    const bool written = ProjectFileManager().WriteWorkFile(copy, path);
    RunOnUiThread([this, work, id, path, is_save_as, first_save, written] {
      FinishSave(work, id, path, is_save_as, first_save, written);
    });
  });
}

void UserWorkCenter::FinishSave(const std::shared_ptr<Work>& work, int id, const QString& path,
                                bool is_save_as, bool first_save, bool written) {
  if (!written) {
    emit SnSaveWork2FileFailByWorkCenter(path, kSaveFailedTips, is_save_as);
    return;
  }
  if (!is_save_as) {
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
void UserWorkCenter::BackUp(const std::shared_ptr<Work>& work) {
  const int id = work->Id();
  std::shared_ptr<Work> open;
  {
    std::lock_guard lock(mutex_);
    open = open_works_.value(id);
  }
  if (!open) return;
  const std::shared_ptr<const Work> copy = open->Clone();
  QString backup;
  GetWorkBackupPath(id, backup);
  file_writes_.start([copy, backup] { ProjectFileManager().WriteWorkFile(copy, backup); });
}

// Restores the backup of |id| over its listed project. The backup is copied beside the
// project and read from that copy first; only a copy that reads as a song replaces the
// project, by a rename, so any failure leaves the project as it was.
void UserWorkCenter::OpenRestorationWork(int id, const QString&, OpenTicket ticket) {
  QString backup;
  GetWorkBackupPath(id, backup);
  if (!QFile::exists(backup)) {
    ReportOpenFailure(backup, RestoreFailedTips(backup), ticket);
    return;
  }
  const std::shared_ptr<UserWorkInfo> record = GetWorkInfoById(id);
  QString project_path;
  if (record) {
    std::lock_guard lock(mutex_);
    project_path = record->GetPath();
  }
  std::shared_ptr<Work> work;
  if (project_path.isEmpty()) {
    work = ParseWorkFile(backup);
  } else {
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
  RunOpenOutcome(ticket, [this, id, work] { AddOpenedWork(id, work); });
}

}  // namespace cantiva
