// The gate of every user-started open, the login and logout, the file opened from the
// system, and the hand-over to the editor window.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "home_window_fixture.h"
#include "models/local/setting_keys.h"
#include "models/module/home_module_service.h"
#include "models/network/network_time_limits.h"
#include "util/path_utils.h"
#include "view/dialog/confirm/op_sel_dialog.h"
#include "view/dialog/login/black_user_dialog.h"
#include "view/dialog/login/create_agreement1_dialog.h"
#include "view/dialog/login/login_dialog.h"
#include "view/dialog/login/user_agreement_dialog.h"
#include "view/home/login_button.h"

namespace cantiva::test {
namespace {

const QString kSignInFirst = QString::fromUtf8("请登录后再进行创作哦~");
const QString kLoggingIn = QString::fromUtf8("正在登录中，请稍等～");
const QString kSignedOut = QString::fromUtf8("点击登录账户");

class HomeGateTest : public HomeWindowFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(service_); }
  // Ticks or clears the reminder box before answering, so a refusal can be tested with the box
  // ticked. The assertion returns only from this helper; the calling test goes on.
  void AnswerNotice(bool accept, bool remember) {
    auto* notice = WaitForShownDialog<CreateAgreement1Dialog>();
    ASSERT_NE(notice, nullptr);
    notice->findChild<QCheckBox*>("remind_cb_")->setChecked(remember);
    if (accept) {
      QTest::mouseClick(notice->findChild<QPushButton*>("know_bt_"), Qt::LeftButton);
    } else {
      notice->reject();
    }
  }
  // A deletion requested with deleteLater waits for its event, so it is delivered here before
  // looking. Until then home_ can still point to a hidden window.
  bool HomeGone() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return home_.isNull();
  }
  bool AgreementFlag() {
    return hub_->LocalReqGetBoolData(settings::kGroupAccount, settings::kAccountAgreeUserAgreement,
                                     false);
  }
  bool NoticeFlag() {
    return hub_->LocalReqGetBoolData(settings::kGroupAccount,
                                     settings::kAccountHaveShowCreateAgreement, false);
  }
};

TEST_F(HomeGateTest, SignedOutOrDuringALoginNoOpenStarts) {
  Open(false);
  ClickStart();
  EXPECT_EQ(ToastText(), kSignInFirst);
  ResetToast();
  // The account is still signed out, so the changed toast shows that a running login is tested
  // before the missing sign-in.
  account_.setIsRefreshing(true);
  ClickStart();
  EXPECT_EQ(ToastText(), kLoggingIn);
  ResetToast();
  // The login button is held back in the same way, so no second login or dialog starts.
  QTest::mouseClick(home_->login_button(), Qt::LeftButton);
  EXPECT_EQ(ToastText(), kLoggingIn);
  Settle();
  EXPECT_TRUE(NoDialogShown());
  EXPECT_TRUE(hand_overs_.isEmpty());
}

TEST_F(HomeGateTest, TheFirstCreationAsksForTheNoticeAndTheNextOpensDirectly) {
  SignIn();
  Open(false);
  ClickStart();
  AnswerNotice(false, true);
  EXPECT_TRUE(hand_overs_.isEmpty());
  EXPECT_FALSE(home_.isNull());
  // The box was ticked, but a refused notice must not be remembered, or the next creation would
  // skip it.
  EXPECT_FALSE(NoticeFlag());

  ClickStart();
  AnswerNotice(true, true);
  // A new work has no id and no path yet, hence -1 and the empty string.
  EXPECT_EQ(hand_overs_, QList<HandOver>({{UserWorkCenter::New, -1, ""}}));
  EXPECT_EQ(editors_made_, 1);
  EXPECT_TRUE(NoticeFlag());
  EXPECT_TRUE(HomeGone());

  // The first window is gone after its hand-over, so a second one is opened; the saved flag is
  // what lets it go straight on.
  Open(false);
  ClickStart();
  EXPECT_EQ(FindShownDialog<CreateAgreement1Dialog>(), nullptr);
  EXPECT_EQ(hand_overs_.size(), 2);
}

TEST_F(HomeGateTest, ClosingDuringTheHandOverEndsNothing) {
  SignInAndConfirmNotice();
  Open(false);
  bool quit = false;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &receiver_, [&quit] { quit = true; });
  // Counted beforehand so that only an exit event caused by the close below can change the number.
  const int exits_before = home_sensors_.events.count("exit");
  ClickStart();
  ASSERT_EQ(hand_overs_.size(), 1);
  // The deferred deletion has not run yet. This is the gap under test: the window is hidden but
  // alive, and a close must not start the exit sequence.
  ASSERT_FALSE(home_.isNull());
  EXPECT_FALSE(home_->isVisible());
  home_->close();
  EXPECT_EQ(home_sensors_.events.count("exit"), exits_before);
  EXPECT_FALSE(quit);
}

TEST_F(HomeGateTest, ASilentLoginThatFailsOrTimesOutShowsNothing) {
  // The limit of 1500 is well below the scripted delay of 6000, so the second round ends by
  // timeout and the first by status 500.
  const ScopedServiceTimeLimit short_limit(1500);
  StartProvider();
  const QList<QJsonObject> scripts{{{"status", 500}}, {{"delay_ms", 6000}}};
  for (const QJsonObject& script : scripts) {
    StorePlatformTokens();
    service_->Script("/union/", script);
    ResetToast();
    // Opened without an argument, the window starts the silent login by itself; no click follows
    // here.
    Open();
    ASSERT_TRUE(WaitFor([this] {
      return service_->RequestsTo("/union/login/").size() > 0 && !account_.isRefreshing();
    }));
    Settle();
    EXPECT_EQ(ToastText(), "");
    EXPECT_EQ(AccountText(), kSignedOut);
    EXPECT_FALSE(account_.isConnect());
    // Each round needs its own window, since the silent login belongs to opening it.
    delete home_.data();
  }
}

TEST_F(HomeGateTest, AUserLoginThatTimesOutSaysSo) {
  const ScopedServiceTimeLimit short_limit(1500);
  StartProvider();
  StorePlatformTokens();
  service_->Script("/union/", {{"delay_ms", 6000}});
  Open(false);
  QTest::mouseClick(home_->login_button(), Qt::LeftButton);
  // Only the click is noted at this point; "login" is reported when a login succeeds.
  EXPECT_EQ(home_sensors_.events, QStringList({"click_login"}));
  // The wait of 10000 leaves room for the limit of 1500 to pass. The same timeout stays silent
  // when no user asked for the login.
  ASSERT_TRUE(WaitFor([this] { return !ToastText().isEmpty(); }, 10000));
  EXPECT_EQ(ToastText(), QString::fromUtf8("登录失败，请重新登录～"));
  EXPECT_TRUE(ToastLevelIs(ToastMsg::TOAST_INFO));
  EXPECT_EQ(AccountText(), kSignedOut);
}

TEST_F(HomeGateTest, ALoginWithTheStoredTokenShowsTheUsersName) {
  StartProvider();
  StorePlatformTokens();
  Open(false);
  QTest::mouseClick(home_->login_button(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([this] { return account_.isConnect(); }));
  // The name is waited for separately, because being connected does not yet mean that the button
  // shows it.
  ASSERT_TRUE(WaitFor([this] { return AccountText() == QString::fromUtf8("歌手"); }));
  EXPECT_TRUE(home_sensors_.events.contains("login"));
  // The settings file never holds a token.
  const QByteArray settings = ReadFile(PathUtils::GetConfigFilePath() + "/setting.ini");
  // Without this an absent or empty file would pass the token checks below without proving
  // anything.
  EXPECT_FALSE(settings.isEmpty());
  for (const char* token : {kPlatformAccess, kPlatformRefresh, kRefreshedAccess, kRefreshedRefresh,
                            kServiceAccess, kServiceRefresh}) {
    EXPECT_FALSE(settings.contains(token)) << token;
  }
}

TEST_F(HomeGateTest, ABlockedAccountGetsTheBlockedUserDialog) {
  StartProvider();
  StorePlatformTokens();
  // Status 403 on the login address is told apart from other failures: it brings a dialog even for
  // the silent login, where a 500 shows nothing.
  service_->Script("/union/login/", {{"status", 403}});
  Open();
  ASSERT_NE(WaitForShownDialog<BlackUserDialog>(), nullptr);
  EXPECT_FALSE(account_.isConnect());
  EXPECT_EQ(AccountText(), kSignedOut);
}

TEST_F(HomeGateTest, LogoutClearsTheTokensAndBothConsentsSoTheAgreementComesBack) {
  SignInAndConfirmNotice();
  // Both consents are set first, so finding them false later can only come from the logout.
  PutSetting(settings::kGroupAccount, settings::kAccountAgreeUserAgreement, true);
  Open(false);
  // Puts the window into its signed-in state directly, without a login over the network.
  home_->LoadUserInfoSuccess(true);
  emit home_->login_button()->SnLogoutClickedByLoginBt();
  EXPECT_FALSE(account_.isConnect());
  EXPECT_TRUE(account_.getTunevaleRefreshToken().isEmpty());
  EXPECT_FALSE(AgreementFlag());
  EXPECT_FALSE(NoticeFlag());
  EXPECT_EQ(AccountText(), kSignedOut);

  // With the consent cleared, the click leads to the agreement first; accepting it stores the flag
  // and then brings the login dialog.
  QTest::mouseClick(home_->login_button(), Qt::LeftButton);
  auto* agreement = WaitForShownDialog<UserAgreementDialog>();
  ASSERT_NE(agreement, nullptr);
  agreement->accept();
  EXPECT_TRUE(AgreementFlag());
  EXPECT_NE(WaitForShownDialog<LoginDialog>(), nullptr);
}

TEST_F(HomeGateTest, RefusingTheAgreementRunsTheExitSequence) {
  Open(false);
  int status = -1;
  // Queued so that it runs inside exec below: the exit sequence ends the event loop, which must be
  // running for that to have an effect.
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(home_->login_button(), Qt::LeftButton);
    auto* agreement = WaitForShownDialog<UserAgreementDialog>();
    if (agreement == nullptr) {
      // Ends the loop when the dialog never came, so the test cannot hang, and gives a status
      // other than the 0 expected below.
      QCoreApplication::exit(7);
      return;
    }
    agreement->reject();
  });
  status = QApplication::exec();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(home_sensors_.events.contains("exit"));
  EXPECT_TRUE(HomeGone());
}

TEST_F(HomeGateTest, AFileFromTheSystemOpensAfterTheDelayAndBlocksOtherOpensMeanwhile) {
  SignInAndConfirmNotice();
  PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, 5);
  Open(false);
  emit HomeModuleService::instance()->SnOpenProgramWorkPath("/songs/a.mela3");
  // While the first file waits, a second one is dropped: only a.mela3 is handed over at the end.
  emit HomeModuleService::instance()->SnOpenProgramWorkPath("/songs/b.mela3");
  clock_.Advance(HomeWidget::kProgramWorkOpenDelayMs - 1);
  ClickStart();
  home_->ShowRestProject();
  EXPECT_TRUE(hand_overs_.isEmpty());
  // The blocked ShowRestProject must not use up the stored crash work, so its id 5 is still there
  // for a later try.
  EXPECT_EQ(Setting(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId), "5");
  clock_.Advance(1);
  EXPECT_EQ(hand_overs_, QList<HandOver>({{UserWorkCenter::Path, -1, "/songs/a.mela3"}}));
}

TEST_F(HomeGateTest, AFileFromTheSystemWaitsForTheStartUpLoginButNotForAUsersOne) {
  Open(false);
  emit HomeModuleService::instance()->SnOpenProgramWorkPath("/songs/a.mela3");
  clock_.Advance(HomeWidget::kProgramWorkOpenDelayMs);
  // The delay has passed, but without a signed-in user the file is kept, not opened or thrown
  // away.
  EXPECT_TRUE(hand_overs_.isEmpty());
  SignInAndConfirmNotice();
  // False marks the start-up login. It releases the kept file, which then waits through the delay
  // once more.
  home_->LoadUserInfoSuccess(false);
  clock_.Advance(HomeWidget::kProgramWorkOpenDelayMs);
  EXPECT_EQ(hand_overs_, QList<HandOver>({{UserWorkCenter::Path, -1, "/songs/a.mela3"}}));

  account_.Logout();
  Open(false);
  emit HomeModuleService::instance()->SnOpenProgramWorkPath("/songs/b.mela3");
  SignInAndConfirmNotice();
  // True marks a login the user asked for, which discards the waiting file: the count stays at 1
  // even after the delay.
  home_->LoadUserInfoSuccess(true);
  clock_.Advance(HomeWidget::kProgramWorkOpenDelayMs);
  EXPECT_EQ(hand_overs_.size(), 1);
  ClickStart();
  EXPECT_EQ(hand_overs_.size(), 2) << "the discarded file still held the gate";
}

}  // namespace
}  // namespace cantiva::test
