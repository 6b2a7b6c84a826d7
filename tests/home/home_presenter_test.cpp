/*
 * Checks the presenter between the hub and the home page without any window. Its slots are called
 * directly or reached through signals of the hub and the home service, and a recording view turns
 * each call into a short string, so that one list comparison covers which calls came, with what
 * values and in what order. Picture downloads it asks for are recorded too and left unanswered.
 * InitSn in the fixture makes the connections the signal tests rely on, and DisSnConnect takes
 * them away.
 */
#include <QDir>

#include "home_fixture.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "util/path_utils.h"
#include "view/home/home_widget_presenter.h"

namespace cantiva::test {
namespace {

// Notes every call of the presenter on its view.
class RecordingHomeView : public HomeWidgetContract::ViewInterface {
 public:
  // These two are not recorded, so the expected lists leave them out.
  void InitView() override {}
  void InitData() override {}
  void showTips(const QString& text, ToastMsg::TOAST_LEVEL level) override {
    calls.append(QStringLiteral("tips:%1:%2").arg(static_cast<int>(level)).arg(text));
  }
  void ShowLoading() override { calls.append("show_loading"); }
  void HideLoading() override { calls.append("hide_loading"); }
  void CheckUpdateFail(const QString&) override { calls.append("update_fail"); }
  void CheckUpdateSuccess(bool has_update, const AppVersionInfo& info) override {
    // A bool is written as 0 or 1, so an offered build 41 becomes "update:1:41".
    calls.append(QStringLiteral("update:%1:%2").arg(has_update).arg(info.getBuildId()));
  }
  void CheckAppEventSuccess(const QList<AppEventInfo>& events) override {
    calls.append(QStringLiteral("events:%1").arg(events.size()));
  }
  void LoadUserInfoFail() override { calls.append("login_fail"); }
  void LoadUserInfoSuccess(bool is_user_request) override {
    calls.append(QStringLiteral("login:%1").arg(is_user_request));
  }
  void UpdateUserAvatarImg() override { calls.append("avatar"); }
  void HandleUserAtBlackList() override { calls.append("blocked"); }
  QStringList calls;
};

struct Download {
  QString url;
  QString path;
  int type;
  QString tag;
};

class HomePresenterTest : public HomeFixture {
 protected:
  HomePresenterTest() {
    presenter_.InitSn();
    QObject::connect(hub_.get(), &ModelProvider::SnReqDownloadFileByNet, &receiver_,
                     [this](const QString& url, const QString& path,
                            NetworkProvider::DOWNLOAD_TYPE type, const QString& tag) {
                       downloads_.append({url, path, static_cast<int>(type), tag});
                     });
  }

  // Builds the reply of an update check. Without events the presenter makes no events call on the
  // view, so the expected lists then hold only the update entry.
  std::shared_ptr<AppUpdateInfo> Reply(int build_id, bool forced,
                                       const QList<AppEventInfo>& events = {}) const {
    auto reply = std::make_shared<AppUpdateInfo>();
    AppVersionInfo version;
    version.setBuildId(build_id);
    version.setForced(forced);
    reply->setVersionInfo(version);
    for (const AppEventInfo& event : events) reply->putAppEvent(event);
    return reply;
  }

  // Declared before the presenter, which is given its address, so the view is built first and
  // destroyed last.
  RecordingHomeView view_;
  HomeWidgetPresenter presenter_{&view_};
  QList<Download> downloads_;
};

TEST_F(HomePresenterTest, OffersANewerBuildUnlessItIsTheIgnoredOneAndNotForced) {
  struct Case {
    int build_id;
    int ignored;
    bool forced;
    bool offered;
  };
  // Build 40 is refused even when forced, as it is not newer than the running one. Ignoring 41
  // hides 41 unless it is forced, but does not hide 42. In these cases -1 matches no build, so
  // nothing is ignored.
  const Case cases[] = {
      {40, -1, false, false}, {40, -1, true, false}, {41, 41, false, false},
      {41, 41, true, true},   {41, -1, false, true}, {42, 41, false, true},
  };
  for (const Case& c : cases) {
    PutSetting(settings::kGroupAppVersion, settings::kAppVersionIgnoreVersionCode, c.ignored);
    view_.calls.clear();
    presenter_.SlCheckAppUpdateSuccess(Reply(c.build_id, c.forced));
    EXPECT_EQ(view_.calls,
              QStringList({QStringLiteral("update:%1:%2").arg(c.offered).arg(c.build_id)}))
        << "build " << c.build_id << " ignored " << c.ignored << " forced " << c.forced;
  }
}

TEST_F(HomePresenterTest, AFailedUpdateCheckGoesOnAsNoUpdate) {
  // The message is not passed on: no tip appears, and the view only learns that the check failed.
  presenter_.SlCheckAppUpdateFail("无法获取升级信息");
  EXPECT_EQ(view_.calls, QStringList({"update_fail"}));
}

TEST_F(HomePresenterTest, AsksOnlyForPicturesNotCachedAndHandsTheEventsOnAtOnce) {
  QDir().mkpath(PathUtils::GetHeadImgPath());
  ASSERT_TRUE(WriteFile(PathUtils::GetHeadImgPath() + "/cached.png", "png"));
  // One picture is on disk, one is missing, and the last address has no file name, so only the
  // second leads to a request.
  const QList<AppEventInfo> events{Event("cached.png"), Event("fresh.png"),
                                   AppEventInfo("https://pictures.example/", "https://e/")};
  presenter_.SlCheckAppUpdateSuccess(Reply(40, false, events));
  ASSERT_EQ(downloads_.size(), 1);
  EXPECT_EQ(downloads_[0].url, "https://pictures.example/banner/fresh.png");
  EXPECT_EQ(downloads_[0].path, PathUtils::GetHeadImgPath() + "/fresh.png");
  EXPECT_EQ(downloads_[0].type, NetworkProvider::DOWNLOAD_BANNER_IMAGE);
  EXPECT_EQ(downloads_[0].tag, "fresh.png");
  // All three events are handed over, even those without a picture, and before the update result.
  // No download was answered, so the view does not wait for one.
  EXPECT_EQ(view_.calls, QStringList({"events:3", "update:0:40"}));
}

TEST_F(HomePresenterTest, NoEventsLeaveTheBannerAlone) {
  presenter_.SlCheckAppUpdateSuccess(Reply(41, false));
  EXPECT_EQ(view_.calls, QStringList({"update:1:41"}));
}

TEST_F(HomePresenterTest, ThePictureCacheNameIsTheAddressesLastPlainSegment) {
  EXPECT_EQ(BannerImageLocalPath(""), "");
  EXPECT_EQ(BannerImageLocalPath("https://p.example/a/b.png"),
            PathUtils::GetHeadImgPath() + "/b.png");
  // A last segment of ".." would name a folder outside the cache, so no path is given, just as for
  // an empty address.
  EXPECT_EQ(BannerImageLocalPath("https://p.example/a/.."), "");
}

TEST_F(HomePresenterTest, ReadingTheCrashWorkClearsItOnlyWhenAsked) {
  PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, 7);
  // Reading without the flag leaves the value, so the next read still gives 7. That one clears it
  // after reading, and the last read finds 0.
  EXPECT_EQ(presenter_.GetCrashWorkId(false), 7);
  EXPECT_EQ(presenter_.GetCrashWorkId(true), 7);
  EXPECT_EQ(presenter_.GetCrashWorkId(false), 0);
}

TEST_F(HomePresenterTest, AFailedLoginIsToldOnlyToTheUserWhoAskedWithAMessage) {
  struct Case {
    bool user;
    QString message;
    QStringList calls;
  };
  const QString refused = QString::fromUtf8("登录失败，请重新登录～");
  // A tip needs both a user's request and a message. The view is told of the failure and the
  // spinner is hidden in each case, since a silent login shows the spinner as well.
  const Case cases[] = {
      {true, refused, {"tips:1:" + refused, "login_fail", "hide_loading"}},
      {true, "", {"login_fail", "hide_loading"}},
      {false, refused, {"login_fail", "hide_loading"}},
  };
  for (const Case& c : cases) {
    view_.calls.clear();
    presenter_.SlLoadUserInfoFail(c.user, c.message);
    EXPECT_EQ(view_.calls, c.calls) << c.user << " " << c.message.toStdString();
  }
}

TEST_F(HomePresenterTest, AFailedLoginKeepsBothConsentsWithOrWithoutAValidRefreshToken) {
  PutSetting(settings::kGroupAccount, settings::kAccountHaveShowCreateAgreement, true);
  PutSetting(settings::kGroupAccount, settings::kAccountAgreeUserAgreement, true);
  StorePlatformTokens();
  for (const bool token_valid : {true, false}) {
    SCOPED_TRACE(token_valid);
    // The first round runs with stored tokens, the second after a logout of the account. That
    // logout leaves the consents alone; it is the home window's logout that clears them.
    if (!token_valid) account_.Logout();
    presenter_.SlLoadUserInfoFail(false, "");
    EXPECT_TRUE(presenter_.IsHaveShowCreateAgreement1());
    EXPECT_TRUE(presenter_.IsAgreeUserAgreementAndPrivacyPolicy());
  }
}

TEST_F(HomePresenterTest, ALoginIsReportedThenShownThenTheSpinnerGoes) {
  // True is the user-request flag, which reaches the view as "login:1"; the spinner is hidden
  // last.
  presenter_.SlLoadUserInfoSuccess(true);
  EXPECT_EQ(home_sensors_.events, QStringList({"login"}));
  EXPECT_EQ(view_.calls, QStringList({"login:1", "hide_loading"}));
}

TEST_F(HomePresenterTest, TheSilentLoginShowsTheSpinnerAndAsksTheHubUnforced) {
  QList<std::pair<bool, bool>> requests;
  QObject::connect(hub_.get(), &ModelProvider::SnReqRefreshUserInfoWithTunevaleTokenByNet,
                   &receiver_, [&](bool force, bool user) {
                     requests.append({force, user});
                   });
  presenter_.LoadData();
  EXPECT_EQ(view_.calls, QStringList({"show_loading"}));
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // template's angle brackets.
  EXPECT_EQ(requests, (QList<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(HomePresenterTest, AfterDisconnectingNoReplyReachesTheView) {
  // This first half shows that the connections work; otherwise an empty list after disconnecting
  // would prove nothing.
  emit HomeModuleService::instance()->SnUserEventAtBlackListByHomeService();
  emit HomeModuleService::instance()->SnUserTunevaleAvatarImgUpdateByHomeService();
  emit hub_->SnRepCheckUpdateVersionFailByNet("x");
  // A blocked user yields two calls, since the spinner of the login has to go as well.
  EXPECT_EQ(view_.calls, QStringList({"blocked", "hide_loading", "avatar", "update_fail"}));
  view_.calls.clear();
  presenter_.DisSnConnect();
  emit HomeModuleService::instance()->SnUserEventAtBlackListByHomeService();
  emit hub_->SnRepRefreshUserInfoWithTunevaleTokenSuccessByNet(false);
  emit hub_->SnRepRefreshUserInfoWithTunevaleTokenFailByNet(false, "x");
  // A reply that would otherwise offer build 41, so a connection left in place would show up in
  // the list.
  emit hub_->SnRepCheckUpdateVersionSuccessByNet(Reply(41, false));
  EXPECT_TRUE(view_.calls.isEmpty());
}

}  // namespace
}  // namespace cantiva::test
