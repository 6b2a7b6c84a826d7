#pragma once

#include <QString>
#include <memory>

#include "models/update/app_update_info.h"
#include "view/home/home_widget_contract.h"

namespace cantiva {

// The local cache file of a banner picture: the head-image folder joined with the URL's
// last path segment; empty for an empty URL or one whose last segment is not a plain name.
QString BannerImageLocalPath(const QString& url);

// The home window's presenter: the silent and the user-started login from the stored
// platform tokens, the update check with its offer decision and the banner pictures, the
// crash records and the two consent flags. User-interface thread; no state beyond its view.
class HomeWidgetPresenter : public HomeWidgetContract::PresenterInterface {
  Q_OBJECT

 public:
  explicit HomeWidgetPresenter(HomeWidgetContract::ViewInterface* view) : view_(view) {}

  void LoadData() override;
  void InitSn() override;
  QString GetLatestDumpId() override;
  int GetCrashWorkId(bool clear) override;
  bool IsNotRememberShowUploadCrashTips() override;
  bool IsHaveShowCreateAgreement1() override;
  bool IsAgreeUserAgreementAndPrivacyPolicy() override;
  void PutCreateAgreement(bool shown) override;
  void PutAgreeUserAgreementAndPrivacyPolicy(bool agreed) override;
  void UploadCrash(const QString& dump_id) override;
  void CheckAppUpdate() override;
  void LoadUserInfoByTunevaleToken(bool is_user_request) override;
  // Removes the connections InitSn() made, so that late replies miss a closing window.
  void DisSnConnect() const;

 public slots:
  void SlUpdateUserAvatarImg();
  void SlUserAtBlackList();
  void SlLoadUserInfoFail(bool is_user_request, const QString& err_msg);
  void SlLoadUserInfoSuccess(bool is_user_request);
  void SlCheckAppUpdateFail(const QString& err_msg);
  void SlCheckAppUpdateSuccess(const std::shared_ptr<AppUpdateInfo>& version_info);

 private:
  // Asks for the events' pictures that are not cached yet.
  void DownloadBannerImages(const QList<AppEventInfo>& events) const;

  HomeWidgetContract::ViewInterface* view_;
};

}  // namespace cantiva
