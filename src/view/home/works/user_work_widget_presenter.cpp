/*
 * Mediates between the works centre, the disk and the view. Loading is asynchronous in form:
 * LoadData sends the request and the centre's signal brings the list, so InitSn has to run first.
 * Renaming and deletion touch the disk first, then the centre's records and last the rows, so a
 * failed file operation leaves both record and row unchanged. Works are passed by id and looked up
 * in the centre anew for each operation.
 */
#include "view/home/works/user_work_widget_presenter.h"

#include <QFileInfo>

#include "file_reveal/file_reveal.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "view/home/works/work_rename.h"

namespace cantiva {

UserWorkWidgetPresenter::UserWorkWidgetPresenter(UserWorkWidgetContract::ViewInterface* view,
                                                 QObject*)
    : view_(view) {}

void UserWorkWidgetPresenter::InitSn() {
  UserWorkCenter* center = UserWorkCenter::instance();
  connect(center, &UserWorkCenter::SnLoadUserWorkInfosSuccessByWorkCenter, this,
          &UserWorkWidgetPresenter::SlLoadUserWorkSuccess);
  connect(center, &UserWorkCenter::SnAddNewWorkInfoByWorkCenter, this,
          &UserWorkWidgetPresenter::SlAddNewWork);
  connect(center, &UserWorkCenter::SnWorkModifyTimeChanged, this,
          &UserWorkWidgetPresenter::SlModifyTimeChanged);
}

void UserWorkWidgetPresenter::LoadData() {
  // Shown before the request so that the HideLoading in SlLoadUserWorkSuccess comes after it, even
  // if the centre answers within the call.
  view_->ShowLoading();
  UserWorkCenter::instance()->LoadUserWorkInfos(true);
}

void UserWorkWidgetPresenter::SlLoadUserWorkSuccess(
    const QList<std::shared_ptr<UserWorkInfo>>& user_work_list) {
  view_->RefreshWorks(user_work_list);
  view_->SortWorks();
  view_->HideLoading();
}

// The view appends the new row at the end, so a sort has to follow to bring it to its place by
// time.
void UserWorkWidgetPresenter::SlAddNewWork(int, const std::shared_ptr<UserWorkInfo>& new_work) {
  view_->AddNewWork(new_work);
  view_->SortWorks();
}

void UserWorkWidgetPresenter::SlModifyTimeChanged() { view_->SortWorks(); }

void UserWorkWidgetPresenter::ShowError(const QString& text) {
  view_->showTips(text, ToastMsg::TOAST_ERROR);
}

// The checks run from missing record to missing file to name. An unchanged name ends quietly
// without an error, and these checks also establish what RenameWorkOnDisk requires of its caller.
void UserWorkWidgetPresenter::RenameWork(const int& id, const QString& new_name) {
  const std::shared_ptr<UserWorkInfo> record = UserWorkCenter::instance()->GetWorkInfoById(id);
  if (!record) return ShowError(QString::fromUtf8("工程不存在，重命名失败"));
  const QString path = record->GetPath();
  if (!QFileInfo::exists(path)) return ShowError(QString::fromUtf8("指定工程文件不存在!"));
  if (new_name == PathUtils::GetBaseName(path)) return;
  if (new_name.isEmpty()) return ShowError(QString::fromUtf8("名称不能为空"));
  const WorkRenameResult result = RenameWorkOnDisk(path, new_name);
  if (!result.ok()) return ShowError(result.error);
  // Reached only after the disk rename succeeded; record and row both take the path it returned.
  UserWorkCenter::instance()->RenameWorkInfoById(id, result.new_path);
  view_->RenameWorkSuccess(id, result.new_path);
}

// A work is kept only if the trash was asked for, its record and file exist and the move failed.
// With ids 4 and 7 and a failed move for 7, only 4 leaves the centre and the list. A work whose
// file is already gone is still removed.
void UserWorkWidgetPresenter::DeleteWorks(const QList<int>& ids, bool move_to_trash) {
  QList<int> deleted;
  for (int id : ids) {
    const std::shared_ptr<UserWorkInfo> record = UserWorkCenter::instance()->GetWorkInfoById(id);
    // A file that should have gone to the trash but did not keeps its work listed, so the
    // user can still find it.
    const bool kept = move_to_trash && record && QFileInfo::exists(record->GetPath()) &&
                      !PathUtils::MoveProjectToTrash(record->GetPath());
    if (!kept) deleted.append(id);
  }
  UserWorkCenter::instance()->DelWorkInfosByIds(deleted);
  view_->DeleteWorksSuccess(deleted);
}

// An unknown id is ignored silently, while a missing file is reported.
void UserWorkWidgetPresenter::ShowWorkByExplor(const int& id) {
  const std::shared_ptr<UserWorkInfo> record = UserWorkCenter::instance()->GetWorkInfoById(id);
  if (!record) return;
  if (!QFileInfo::exists(record->GetPath())) {
    return ShowError(QString::fromUtf8("文件不存在，无法查看"));
  }
  file_reveal::Reveal(record->GetPath());
}

}  // namespace cantiva
