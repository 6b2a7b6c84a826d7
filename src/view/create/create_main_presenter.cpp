/*
 * Passes signals of the works centre, the create service and the model provider on to the editor
 * window's view, and tracks whether the work has unsaved changes. InitSn makes the connections;
 * LoadData then asks for the recent works and templates, whose answers arrive through them. The
 * unsaved state combines a flag of its own, driven by the undo index, with the song session's. The
 * open and save handlers leave that state alone: clearing it takes a call to
 * set_save_works(false).
 */
#include "view/create/create_main_presenter.h"

#include <QDebug>

#include "models/database/user_work_info.h"
#include "models/hub/model_provider.h"
#include "models/module/create_module_service.h"
#include "models/module/undo_module_service.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "view/common/log/shell_log.h"
#include "view/edit/session/song_session.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

const QString kAlreadyOpen = QStringLiteral("当前工程已打开");

}  // namespace

CreateMainPresenter::CreateMainPresenter(CreateMainContract::ViewInterface* view, QObject*)
    : view_(view) {}

// InitSn has to run first, or an answer that comes at once finds no listener.
void CreateMainPresenter::LoadData() {
  UserWorkCenter::instance()->LoadUserWorkInfos(false);
  emit ModelProvider::instance()->SnReqLoadTemplateWorksByResource();
}

// Call it once: a second call would connect everything again, and the view would get each call
// twice. The connections end with this presenter, and the view has to stay valid as long as they
// can fire.
void CreateMainPresenter::InitSn() {
  CreateModuleService* create = CreateModuleService::instance();
  UserWorkCenter* works = UserWorkCenter::instance();
  connect(create, &CreateModuleService::SnOpenDropWorks, this,
          [this](const QString& path) { view_->OpenDropWorks(path); });
  connect(create, &CreateModuleService::SnOpenProjectByCreateService, this,
          [this](const UserWorkCenter::WorkOpenType& type, int id, const QString& path) {
            // The editor page comes up first, so the progress of opening shows over it.
            view_->ShowCreatePage();
            view_->OpenWithProgress(type, id, path);
          });
  connect(works, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, this,
          [this](int, const std::shared_ptr<Work>&, bool already_open) {
            // The centre reports a work that is already open as a success; the view gets it as a
            // failure with a fixed text.
            if (already_open) {
              view_->OpenExistWorksFail(kAlreadyOpen);
              return;
            }
            // The work comes from the centre, not from the signal's argument, so the centre has to
            // make it current before it emits.
            view_->OpenExistWorksSuccess(UserWorkCenter::instance()->GetCurWork());
          });
  connect(works, &UserWorkCenter::SnOpenWorkFailByWorkCenter, this,
          [this](const QString& path, const QString& reason) {
            qDebug().noquote().nospace()
                << CV_LOG_PREFIX(LOG_CAT_CREATE) << " open exist works fail path:" << path
                << " reason:" << reason;
            // The path goes only to the log; the view gets the reason alone.
            view_->OpenExistWorksFail(reason);
          });
  connect(works, &UserWorkCenter::SnSaveWork2FileSuccessByWorkCenter, this, [this](bool save_as) {
    qDebug().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE)
                                 << "save works success: " << CurrentWorkPath();
    view_->SaveWorksSuccess(save_as);
  });
  connect(works, &UserWorkCenter::SnSaveWork2FileFailByWorkCenter, this,
          [this](const QString& path, const QString& error, bool) {
            qDebug().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE)
                                         << "save works fail: " << path << " error: " << error;
            view_->SaveWorksFail(path, error);
          });
  connect(UndoModuleService::instance(), &UndoModuleService::OccursChanged, this,
          &CreateMainPresenter::UndoIndexChanged);
  connect(works, &UserWorkCenter::SnLoadUserWorkInfosSuccessByWorkCenter, this,
          &CreateMainPresenter::SlLoadUserWorkInfosSuccess);
  connect(works, &UserWorkCenter::SnAddNewWorkInfoByWorkCenter, this,
          &CreateMainPresenter::SlAddNewWorkInfo);
  connect(create, &CreateModuleService::SnMaxPianoArea, this, [this] { view_->MaxPianoArea(); });
  connect(ModelProvider::instance(), &ModelProvider::SnRepLoadTemplateWorksSuccessByResource, this,
          [this](const QList<std::shared_ptr<TemplateWorkInfo>>& templates) {
            view_->RefreshExampleWorks(templates);
          });
  connect(create, &CreateModuleService::SnAddA2MTask, this,
          [this](const QString& path, const std::shared_ptr<const AudioPattern>& pattern) {
            view_->DryToMidi(path, pattern);
          });
  connect(create, &CreateModuleService::SnAddWaveSplitTask, this,
          [this](const QString& path, const QString& name) { view_->WaveSplit(path, name); });
}

bool CreateMainPresenter::need_save_works() const {
  // Either source is enough, so a change the undo index does not show still counts if the session
  // reports it.
  return save_works_ || SongSession::instance()->unsaved();
}

void CreateMainPresenter::set_save_works(bool save) {
  save_works_ = save;
  // Passing true only raises the flag. Passing false also makes the present undo index the saved
  // one and marks the session saved, so that both sources of need_save_works are cleared together.
  if (save) return;
  saved_index_ = undo_index_;
  SongSession::instance()->MarkSaved();
}

void CreateMainPresenter::SlLoadUserWorkInfosSuccess(
    const QList<std::shared_ptr<UserWorkInfo>>& works) {
  // Empty when no work is open, so each entry with a path is then kept. Paths are compared as
  // exact strings.
  const QString open_path = CurrentWorkPath();
  QList<std::shared_ptr<UserWorkInfo>> others;
  for (const auto& work : works) {
    if (work->GetPath() != open_path) others.append(work);
  }
  view_->LoadUserWorkInfosSuccess(others);
}

void CreateMainPresenter::SlAddNewWorkInfo(int, const std::shared_ptr<UserWorkInfo>& work) {
  // The same filter as for the whole list, so the open work does not slip in as a single new
  // entry.
  if (work->GetPath() != CurrentWorkPath()) view_->AddNewWorkInfo(work);
}

void CreateMainPresenter::UndoIndexChanged(int index) {
  qDebug().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE)
                               << "undo stack occurs changed: " << index;
  undo_index_ = index;
  // The flag is raised here but not lowered: saved at index 5, a step to 6 sets it, and undoing
  // back to 5 leaves it set until set_save_works(false).
  if (index != saved_index_) save_works_ = true;
}

QString CreateMainPresenter::CurrentWorkPath() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // No open work gives an empty path, so callers need no null check.
  return work ? work->project_file_path() : QString();
}

}  // namespace cantiva
