#pragma once

#include <QList>
#include <QString>

#include "models/update/app_event_info.h"
#include "models/update/app_version_info.h"
#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The home page's contract: the presenter turns the login, the update check and the crash
// records into calls on the view; the view asks the presenter for the stored choices.
class HomeWidgetContract {
 public:
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void CheckUpdateFail(const QString& err_msg) = 0;
    virtual void CheckUpdateSuccess(bool has_update, const AppVersionInfo& info) = 0;
    virtual void CheckAppEventSuccess(const QList<AppEventInfo>& events) = 0;
    virtual void LoadUserInfoFail() = 0;
    virtual void LoadUserInfoSuccess(bool is_user_request) = 0;
    virtual void UpdateUserAvatarImg() = 0;
    virtual void HandleUserAtBlackList() = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;

    // The id of a crash dump not yet reported, "" when none.
    virtual QString GetLatestDumpId() = 0;
    // The id of the work open at the last crash (0 when none); |clear| writes 0 back.
    virtual int GetCrashWorkId(bool clear) = 0;
    virtual bool IsNotRememberShowUploadCrashTips() = 0;
    virtual bool IsHaveShowCreateAgreement1() = 0;
    virtual bool IsAgreeUserAgreementAndPrivacyPolicy() = 0;
    virtual void PutCreateAgreement(bool shown) = 0;
    virtual void PutAgreeUserAgreementAndPrivacyPolicy(bool agreed) = 0;
    virtual void UploadCrash(const QString& dump_id) = 0;
    virtual void CheckAppUpdate() = 0;
    virtual void LoadUserInfoByTunevaleToken(bool is_user_request) = 0;
  };
};

}  // namespace cantiva
