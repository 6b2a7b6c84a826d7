// The editor window's project flow: the open and save dialogs, the recent and example menus,
// and the unsaved-changes prompt in front of every action that replaces the work or ends the
// program. Reading, writing and the list of works belong to the works service; files come only
// from the user's file dialog or from paths the works service recorded.
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "models/database/user_work_info.h"
#include "models/local/setting_keys.h"
#include "models/resource/template_work_info.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/common/loading/background_progress.h"
#include "view/common/log/shell_log.h"
#include "view/create/create_main_presenter.h"
#include "view/create/create_main_window.h"
#include "view/create/untitled_work.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/edit/save_tips_dialog.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_opening.h"

namespace cantiva {

namespace {

// The recent-works menu shows this many entries of a refreshed list.
constexpr int kRecentMenuLimit = 15;
const QString kProjectKind = QStringLiteral("Tunevale·Cantiva Project");
const QString kOpenFilter = QStringLiteral("%1 (*.mela3 *.mela)").arg(kProjectKind);
// An open that takes longer than this shows its progress.
constexpr int kOpenProgressDelayMs = 300;

const char* PendingLogText(int action) {
  switch (action) {
    case CreateMainWindow::kPendingOpen:
      return "save works for open works: ";
    case CreateMainWindow::kPendingNew:
      return "save works for new works: ";
    case CreateMainWindow::kPendingDrop:
      return "save works for open drop: ";
    case CreateMainWindow::kPendingRecent:
      return "save works for open recent: ";
    case CreateMainWindow::kPendingExample:
      return "save works for open example: ";
    default:
      return nullptr;
  }
}

// The absolute folder of |file|.
QString FolderOf(const QString& file) { return QFileInfo(file).absoluteDir().absolutePath(); }

}  // namespace

void CreateMainWindow::BeginReplacingWork(PendingAction action) {
  emit AudioControl::instance()->ForcePause();
  pending_action_ = action;
  if (presenter_->need_save_works()) {
    ShowSaveDialog();
  } else {
    CheckSaveState(true);
  }
}

void CreateMainWindow::SlOpenProgramWorkPath(const QString& path) { OpenDropWorks(path); }

void CreateMainWindow::OpenDropWorks(const QString& path) {
  pending_path_ = path;
  BeginReplacingWork(kPendingDrop);
}

void CreateMainWindow::OpenRecentWorks(int work_id, const QString& path) {
  pending_path_ = path;
  pending_work_id_ = work_id;
  BeginReplacingWork(kPendingRecent);
}

void CreateMainWindow::OpenExampleWorks(const QString& path) {
  pending_path_ = path;
  BeginReplacingWork(kPendingExample);
}

void CreateMainWindow::OpenWithProgress(int open_type, int work_id, const QString& path) {
  CloseOpenProgress();
  open_progress_ = MakeBackgroundProgress(
      tr("正在打开工程…"), QStringLiteral("project_open_progress"), kOpenProgressDelayMs, this);
  // Cancelling keeps the work open now: the song being read is dropped once it arrives.
  connect(open_progress_, &QProgressDialog::canceled, this, [this] {
    UserWorkCenter::instance()->CancelOpening();
    CloseOpenProgress();
  });
  UserWorkCenter::instance()->OpenWork(static_cast<UserWorkCenter::WorkOpenType>(open_type),
                                       work_id, path);
}

void CreateMainWindow::CloseOpenProgress() {
  if (open_progress_) open_progress_->deleteLater();
  open_progress_ = nullptr;
}

void CreateMainWindow::OpenExistWorks() {
  const RememberedFolder folder(settings::kPreferencesImportWorkPath);
  const QString path =
      FileChooser::instance()->ChooseOpenFile(this, tr("打开工程"), folder.Load(), kOpenFilter);
  qDebug().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE) << "open works file path: " << path;
  if (path.isEmpty()) return;
  folder.Store(FolderOf(path));
  OpenWithProgress(UserWorkCenter::Path, -1, path);
}

void CreateMainWindow::SaveWorks() {
  UserWorkCenter* works = UserWorkCenter::instance();
  const int id = works->GetFrontWorkId();
  if (works->WorkIsUnSave(id)) {
    SaveWorksToLocal(false);
    return;
  }
  ShowLoading();
  works->SaveWork2File(id, works->GetWorkFilePath(id), false);
}

void CreateMainWindow::SaveWorksToLocal(bool save_as) {
  emit AudioControl::instance()->ForcePause();
  const RememberedFolder folder(settings::kPreferencesExportWorkPath);
  // The work's own name in the last folder used: never a folder's name for a file.
  UserWorkCenter* works = UserWorkCenter::instance();
  const QString current = works->GetWorkFilePath(works->GetFrontWorkId());
  const QString name = current.isEmpty() ? QString::fromUtf8(kUntitledWorkName)
                                         : QFileInfo(current).completeBaseName();
  const QString path = FileChooser::instance()->ChooseSaveFile(
      this, save_as ? tr("工程另存为") : tr("工程保存"), folder.Load(), name + tr(".mela3"),
      tr("Tunevale·Cantiva Project (*.mela3)"), tr(".mela3"));
  // Cancelled: a pending action waiting for this save is dropped with it.
  if (path.isEmpty()) return;
  folder.Store(FolderOf(path));
  ShowLoading();
  works->SaveWork2File(works->GetFrontWorkId(), path, save_as);
}

void CreateMainWindow::ShowSaveDialog() {
  auto* prompt = new SaveTipsDialog(this);
  // Only the explicit "不保存" may discard the work; "取消", Escape and the close button keep
  // the window with nothing done.
  switch (prompt->exec()) {
    case SaveTipsDialog::kDiscard:
      CheckSaveState(true);
      break;
    case SaveTipsDialog::kSave:
      SaveWorks();
      break;
    default:
      break;
  }
}

void CreateMainWindow::CheckSaveState(bool saved) {
  if (const char* text = PendingLogText(pending_action_)) {
    qDebug().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE) << text
                                 << (saved ? "true" : "false");
  }
  switch (pending_action_) {
    case kPendingExit:
      ExitCantiva();
      break;
    case kPendingOpen:
      OpenExistWorks();
      break;
    case kPendingNew:
      UserWorkCenter::instance()->OpenWork(UserWorkCenter::New, -1, QString());
      break;
    case kPendingDrop:
      OpenWithProgress(UserWorkCenter::Path, -1, pending_path_);
      break;
    case kPendingRecent:
      OpenWithProgress(UserWorkCenter::Existed, pending_work_id_, pending_path_);
      break;
    case kPendingExample:
      OpenWithProgress(UserWorkCenter::Template, -1, pending_path_);
      break;
    default:
      break;
  }
}

void CreateMainWindow::OpenExistWorksSuccess(const std::shared_ptr<const Work>&) {
  HideLoading();
  CloseOpenProgress();
  RefreshWorksTitle();
  SongOpening::instance()->Open();
  presenter_->set_save_works(false);
  // The recent menu lists every work but the open one: the work just left joins it.
  UserWorkCenter::instance()->LoadUserWorkInfos(false);
}

void CreateMainWindow::OpenExistWorksFail(const QString& message) {
  HideLoading();
  CloseOpenProgress();
  showTips(message, ToastMsg::TOAST_ERROR);
}

void CreateMainWindow::SaveWorksSuccess(bool save_as) {
  HideLoading();
  if (!save_as) presenter_->set_save_works(false);
  if (pending_action_ == kPendingNone) {
    showTips(save_as ? tr("工程另存成功") : tr("工程保存成功"), ToastMsg::TOAST_NORMAL);
  } else {
    CheckSaveState(true);
  }
  RefreshWorksTitle();
}

void CreateMainWindow::SaveWorksFail(const QString&, const QString& error) {
  HideLoading();
  // A save on the way to another action stops it too: the work and the window stay, so
  // nothing is lost behind the user's back.
  showTips(error, ToastMsg::TOAST_INFO);
}

void CreateMainWindow::LoadUserWorkInfosSuccess(const QList<std::shared_ptr<UserWorkInfo>>& works) {
  if (recent_menu_ == nullptr) return;
  recent_menu_->clear();
  for (const auto& work : works.mid(0, kRecentMenuLimit)) AddMenuRecentWorkAction(work);
}

void CreateMainWindow::AddNewWorkInfo(const std::shared_ptr<UserWorkInfo>& work) {
  AddMenuRecentWorkAction(work);
}

void CreateMainWindow::AddMenuRecentWorkAction(const std::shared_ptr<UserWorkInfo>& work) {
  if (recent_menu_ == nullptr) return;
  const QString name = QFileInfo(work->GetPath()).completeBaseName();
  QAction* entry = recent_menu_->addAction(name);
  entry->setObjectName(name);
  entry->setData(work->GetPath());
  connect(entry, &QAction::triggered, this,
          [this, entry, work] { OpenRecentWorks(work->GetId(), entry->data().toString()); });
}

void CreateMainWindow::RefreshExampleWorks(const QList<std::shared_ptr<TemplateWorkInfo>>& works) {
  if (examples_menu_ == nullptr) return;
  for (const auto& work : works) {
    const QString name = QFileInfo(work->get_file_path()).completeBaseName();
    QAction* entry = examples_menu_->addAction(name);
    entry->setObjectName(name);
    entry->setData(work->get_file_path());
    connect(entry, &QAction::triggered, this,
            [this, entry] { OpenExampleWorks(entry->data().toString()); });
  }
}

}  // namespace cantiva
