/*
 * Stands between the home window and the ModelProvider hub. Network requests leave as hub signals,
 * and their replies come back as other hub signals to the slots here, which call the view;
 * InitSn() must therefore run before the first request, or the reply finds no listener. Settings
 * take a shorter path: they are read and written through direct hub calls, with nothing cached
 * here. DisSnConnect() cuts the reply path when the window hands over to the editor.
 */
#include "view/home/home_widget_presenter.h"

#include <QFile>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "util/path_utils.h"
#include "view/dialog/crash/crash_log_utils.h"

namespace cantiva {

QString BannerImageLocalPath(const QString& url) {
  if (url.isEmpty()) return {};
  return PathUtils::FileInFolder(PathUtils::GetHeadImgPath(),
                                 PathUtils::GetFileNameWithTypeByUrl(url));
}

void HomeWidgetPresenter::InitSn() {
  ModelProvider* hub = ModelProvider::instance();
  connect(HomeModuleService::instance(),
          &HomeModuleService::SnUserTunevaleAvatarImgUpdateByHomeService, this,
          &HomeWidgetPresenter::SlUpdateUserAvatarImg);
  connect(HomeModuleService::instance(), &HomeModuleService::SnUserEventAtBlackListByHomeService,
          this, &HomeWidgetPresenter::SlUserAtBlackList);
  connect(hub, &ModelProvider::SnRepRefreshUserInfoWithTunevaleTokenFailByNet, this,
          &HomeWidgetPresenter::SlLoadUserInfoFail);
  connect(hub, &ModelProvider::SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet, this,
          &HomeWidgetPresenter::SlLoadUserInfoSuccess);
  connect(hub, &ModelProvider::SnRepCheckUpdateVersionFailByNet, this,
          &HomeWidgetPresenter::SlCheckAppUpdateFail);
  connect(hub, &ModelProvider::SnRepCheckUpdateVersionSuccessByNet, this,
          &HomeWidgetPresenter::SlCheckAppUpdateSuccess);
}

// Null for signal and slot removes every connection from these two senders to this presenter. A
// login or update reply still under way when the window hands over then goes nowhere.
void HomeWidgetPresenter::DisSnConnect() const {
  disconnect(HomeModuleService::instance(), nullptr, this, nullptr);
  disconnect(ModelProvider::instance(), nullptr, this, nullptr);
}

void HomeWidgetPresenter::LoadData() { LoadUserInfoByTunevaleToken(false); }

void HomeWidgetPresenter::LoadUserInfoByTunevaleToken(bool is_user_request) {
  // Shown before the request, because a reply may arrive inside the emit; the reply slots hide it
  // again.
  view_->ShowLoading();
  // Never forced: when already signed in the network client answers success at once.
  emit ModelProvider::instance()->SnReqRefreshUserInfoWithTunevaleTokenByNet(false,
                                                                             is_user_request);
}

void HomeWidgetPresenter::CheckAppUpdate() {
  emit ModelProvider::instance()->SnReqCheckUpdateVersionByNet();
}

QString HomeWidgetPresenter::GetLatestDumpId() {
  return ModelProvider::instance()->LocalReqGetQStrData(
      settings::kGroupCrashWithLog, settings::kLatestCrashDumpId,
      QString::fromUtf8(settings::kLatestCrashDumpIdDefault));
}

// A stored 42 is returned either way; after a call with |clear| the next one gives 0.
int HomeWidgetPresenter::GetCrashWorkId(bool clear) {
  ModelProvider* hub = ModelProvider::instance();
  const int id = hub->LocalReqGetIntData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId,
                                         settings::kLatestCrashWorkIdDefault);
  if (id != 0 && clear) {
    hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, 0);
  }
  return id;
}

// True means the user is not asked: InitData() then uploads the dump without a dialog.
bool HomeWidgetPresenter::IsNotRememberShowUploadCrashTips() {
  return ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupCrashWithLog,
                                                        settings::kNotShowUploadCrashTips,
                                                        settings::kNotShowUploadCrashTipsDefault);
}

bool HomeWidgetPresenter::IsHaveShowCreateAgreement1() {
  return ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupAccount, settings::kAccountHaveShowCreateAgreement,
      settings::kAccountHaveShowCreateAgreementDefault);
}

bool HomeWidgetPresenter::IsAgreeUserAgreementAndPrivacyPolicy() {
  return ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupAccount, settings::kAccountAgreeUserAgreement,
      settings::kAccountAgreeUserAgreementDefault);
}

void HomeWidgetPresenter::PutCreateAgreement(bool shown) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupAccount,
                                             settings::kAccountHaveShowCreateAgreement, shown);
}

void HomeWidgetPresenter::PutAgreeUserAgreementAndPrivacyPolicy(bool agreed) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupAccount,
                                             settings::kAccountAgreeUserAgreement, agreed);
}

void HomeWidgetPresenter::UploadCrash(const QString& dump_id) {
  const bool add_work = ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupCrashWithLog, settings::kUploadCrashProFile,
      settings::kUploadCrashProFileDefault);
  // The work id is read without clearing, as ShowRestProject() needs it later and clears it
  // itself.
  CrashLogUtils::instance()->UploadCrashLogWithProFile(dump_id, GetCrashWorkId(false), add_work);
}

void HomeWidgetPresenter::SlUpdateUserAvatarImg() { view_->UpdateUserAvatarImg(); }

void HomeWidgetPresenter::SlUserAtBlackList() {
  // The view opens a dialog and returns at once, so the loading state ends while the dialog is
  // still up.
  view_->HandleUserAtBlackList();
  view_->HideLoading();
}

void HomeWidgetPresenter::SlLoadUserInfoFail(bool is_user_request, const QString& err_msg) {
  // A failed start-up login passes without a message; only one the user asked for explains itself,
  // and only when there is a text to show.
  if (is_user_request && !err_msg.isEmpty()) view_->showTips(err_msg, ToastMsg::TOAST_INFO);
  // The consents stay: only a logout or a refusal takes them back, never a failed sign-in.
  view_->LoadUserInfoFail();
  view_->HideLoading();
}

void HomeWidgetPresenter::SlLoadUserInfoSuccess(bool is_user_request) {
  SensorCenter::instance()->Login();
  // For a start-up login with a waiting file this starts a timer and no more, so the window is
  // still there for HideLoading().
  view_->LoadUserInfoSuccess(is_user_request);
  view_->HideLoading();
}

void HomeWidgetPresenter::SlCheckAppUpdateFail(const QString& err_msg) {
  // The failure must be passed on, since the restore question follows from it too.
  view_->CheckUpdateFail(err_msg);
}

void HomeWidgetPresenter::SlCheckAppUpdateSuccess(
    const std::shared_ptr<AppUpdateInfo>& version_info) {
  // A reply without data counts as no update; the view is still called, or its start-up questions
  // would stop here.
  if (version_info == nullptr) {
    view_->CheckUpdateSuccess(false, AppVersionInfo());
    return;
  }
  const QList<AppEventInfo>& events = version_info->getEvents();
  // Banners appear whether or not an update is offered below.
  if (!events.isEmpty()) {
    DownloadBannerImages(events);
    view_->CheckAppEventSuccess(events);
  }
  const AppVersionInfo& version = version_info->getVersionInfo();
  const int ignored = ModelProvider::instance()->LocalReqGetIntData(
      settings::kGroupAppVersion, settings::kAppVersionIgnoreVersionCode,
      settings::kAppVersionIgnoreVersionCodeDefault);
  view_->CheckUpdateSuccess(ShouldOfferUpdate(version, ignored), version);
}

void HomeWidgetPresenter::DownloadBannerImages(const QList<AppEventInfo>& events) const {
  for (const AppEventInfo& event : events) {
    // The file name is the cache key: a file already there is not fetched again, whatever it
    // holds.
    const QString path = BannerImageLocalPath(event.getImage());
    // A picture address that gives no plain file name is not downloaded at all.
    if (path.isEmpty() || QFile::exists(path)) continue;
    emit ModelProvider::instance()->SnReqDownloadFileByNet(
        event.getImage(), path, NetworkProvider::DOWNLOAD_BANNER_IMAGE,
        PathUtils::GetFileNameWithTypeByUrl(event.getImage()));
  }
}

}  // namespace cantiva
