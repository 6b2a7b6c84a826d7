/*
 * Runs the QR sign-in dialog against the fixture's service, from the loading state to the answer
 * that accepts the sign-in, expires the code or leaves it waiting. Opening the dialog sends an
 * anonymous sign-in and a code request; once the code is drawn, each second on the manual clock
 * sends a poll. Tests steer the service through its configuration or a script for one path, and
 * count the requests it has recorded. Timers move only by clock_.Advance, while WaitFor covers the
 * real time that network replies take.
 */
#include "view/dialog/login/login_dialog.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "manual_ui_clock.h"
#include "network_fixture.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva::test {
namespace {

// These three are requested in this order, and the same strings select the scripts and the
// recorded requests, so they must match the paths the program calls.
constexpr char kAnonymousPath[] = "/openapi/music/basic/oauth2/login/anonymous";
constexpr char kCodePath[] = "/openapi/music/basic/user/oauth2/qrcodekey/get/v2";
constexpr char kPollPath[] = "/openapi/music/basic/oauth2/device/login/qrcode/get";
constexpr char kCodeUrl[] = "https://tunevale.example/qr?code=1";
constexpr char kUniKey[] = "uni-key-1";

class LoginDialogTest : public NetworkFixture {
 protected:
  LoginDialogTest() {
    // Without a service there is nothing to connect to. A constructor cannot end the test, so each
    // test begins by asserting service_ itself.
    if (service_) StartProvider();
  }
  // Runs before the members are destroyed, so the dialog goes while the clock and the toast still
  // exist.
  ~LoginDialogTest() override { delete dialog_; }

  void Open() {
    dialog_ = new LoginDialog();
    // The spy is attached before the dialog is started, so an early finish is not missed. open()
    // returns at once, which leaves the test free to drive the dialog.
    finished_ = std::make_unique<QSignalSpy>(dialog_.data(), &QDialog::finished);
    dialog_->InitView();
    dialog_->InitData();
    dialog_->open();
  }

  // The poll answer of the configured code.
  void AnswerPolls(const QJsonObject& data) {
    QJsonObject config = service_->config();
    QJsonObject open_api = config.value("open_api").toObject();
    open_api.insert("qr_results", QJsonObject{{kUniKey, data}});
    config.insert("open_api", open_api);
    service_->Configure(config);
  }

  QString Status() const { return dialog_->findChild<QLabel*>("status_label_")->text(); }
  bool Shows(const char* name) const { return dialog_->findChild<QWidget*>(name)->isVisible(); }
  bool WaitForStatus(const QString& status) {
    // The QPointer is checked each time because the dialog may be gone while the test waits.
    return WaitFor([&] { return dialog_ && Status() == status; }, 20000);
  }
  // The overlay covers the code area until a code is drawn, so its disappearance is the sign that
  // polling can begin.
  bool WaitForCode() {
    return WaitFor([&] { return dialog_ && !Shows("qr_overlay_"); }, 20000);
  }
  qsizetype Count(const char* path) const { return service_->RequestsTo(path).size(); }
  QString Toast() const { return toast_.findChild<QLabel*>("content_text")->text(); }

  ManualUiClock clock_;
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  QPointer<LoginDialog> dialog_;
  std::unique_ptr<QSignalSpy> finished_;
};

TEST_F(LoginDialogTest, DrawsTheServicesCodeFromSignedRequests) {
  ASSERT_TRUE(service_);
  Open();
  // No event loop has run since Open, so no reply can have arrived and the loading state must
  // still show.
  EXPECT_EQ(Status(), QString::fromUtf8("二维码加载中"));
  EXPECT_TRUE(Shows("loading_"));
  ASSERT_TRUE(WaitForCode());
  EXPECT_EQ(Status(), "");
  for (const char* path : {kAnonymousPath, kCodePath}) {
    const QJsonArray requests = service_->RequestsTo(path);
    ASSERT_EQ(requests.size(), 1) << path;
    // The service checks each signature itself and records the verdict with the request.
    EXPECT_TRUE(requests.at(0)["signature_valid"].toBool()) << path;
  }
  const QPixmap code = dialog_->findChild<QLabel*>("qr_code_label_")->pixmap();
  EXPECT_EQ(code.size(), QSize(100, 100));

  // Enlarged without smoothing inside a white quiet zone, as a camera would see it.
  const QImage modules =
      code.toImage().scaled(400, 400, Qt::KeepAspectRatio, Qt::FastTransformation);
  // The 100-pixel code is enlarged four times to 400, and a margin of 40 on each side makes 480;
  // pixel (0, 0) moves to (40, 40). Readers need the white border to find the code.
  QImage framed(480, 480, QImage::Format_RGB888);
  framed.fill(Qt::white);
  for (int y = 0; y < modules.height(); ++y) {
    for (int x = 0; x < modules.width(); ++x) framed.setPixel(x + 40, y + 40, modules.pixel(x, y));
  }
  QTemporaryDir dir;
  const QString file = dir.filePath("code.png");
  ASSERT_TRUE(framed.save(file));
  QProcess zbar;
  // An independent reader decodes the picture, so the test proves the content of the code and not
  // just that something was drawn.
  zbar.start("zbarimg", {"--quiet", "--raw", file});
  ASSERT_TRUE(zbar.waitForFinished(30000)) << "zbarimg (zbar-tools) is needed";
  EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), kCodeUrl);

  ASSERT_TRUE(WaitFor([&] { return Count(kPollPath) == 0; }));
  clock_.Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return Count(kPollPath) == 1; }));
  EXPECT_TRUE(service_->RequestsTo(kPollPath).at(0)["signature_valid"].toBool());
}

// What a poll status must lead to. With both flags false the dialog goes on waiting.
struct PollCase {
  int status;
  bool accepted;
  bool expired;
};

class LoginDialogPollTest : public LoginDialogTest,
                            public ::testing::WithParamInterface<PollCase> {};

// Sends one poll with the given status and follows the dialog into one of three outcomes: signed
// in, expired or still waiting.
TEST_P(LoginDialogPollTest, AnswerDecidesTheDialog) {
  ASSERT_TRUE(service_);
  const PollCase& c = GetParam();
  QJsonObject data{{"status", c.status}, {"msg", "m"}};
  // Only the confirmed status brings tokens; they must end up in the account.
  if (c.status == 803) {
    data.insert("accessToken",
                QJsonObject{{"accessToken", kQrAccess}, {"refreshToken", kQrRefresh}});
  }
  AnswerPolls(data);
  Open();
  ASSERT_TRUE(WaitForCode());
  clock_.Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return Count(kPollPath) == 1; }));
  if (c.accepted) {
    ASSERT_TRUE(WaitFor([&] { return finished_->count() == 1; }));
    EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_EQ(account_.getTunevaleAccessToken(), kQrAccess);
    EXPECT_EQ(account_.getTunevaleRefreshToken(), kQrRefresh);
    return;
  }
  if (c.expired) {
    ASSERT_TRUE(WaitForStatus(QString::fromUtf8("二维码已失效，请轻触刷新后重试")));
    EXPECT_TRUE(Shows("refresh_label_"));
    // Five more seconds would bring five more polls if the timer were still running; the count
    // must stay at one.
    clock_.Advance(5000);
    EXPECT_EQ(Count(kPollPath), 1);
  } else {
    clock_.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return Count(kPollPath) == 2; }));
    // The count rises when the request arrives, before the dialog has its answer. This pause lets
    // the answer take effect, so a wrong change would show below.
    QTest::qWait(200);
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(Shows("qr_overlay_"));
  }
  EXPECT_EQ(finished_->count(), 0);
  EXPECT_TRUE(account_.getTunevaleAccessToken().isEmpty());
}

// Each case is named by its status, so the statuses must differ: the test framework rejects
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Statuses, LoginDialogPollTest,
                         ::testing::Values(PollCase{803, true, false}, PollCase{800, false, true},
                                           PollCase{804, false, true}, PollCase{801, false, false}),
                         [](const auto& info) { return std::to_string(info.param.status); });

// A failed code request leaves a refresh label that reacts only to the left button. The retry asks
// for a new code but not for a new anonymous sign-in.
TEST_F(LoginDialogTest, RefusedCodeIsToldAndRefreshReusesTheTemporaryToken) {
  ASSERT_TRUE(service_);
  service_->Script(kCodePath, {{"body", QJsonObject{{"code", 500}, {"message", "busy"}}}});
  Open();
  ASSERT_TRUE(WaitForStatus(QString::fromUtf8("获取二维码失败，请轻触刷新后重试")));
  EXPECT_TRUE(Toast().startsWith(QString::fromUtf8("获取失败，请稍后重试: ")))
      << Toast().toStdString();
  EXPECT_FALSE(Shows("loading_"));
  QLabel* refresh = dialog_->findChild<QLabel*>("refresh_label_");
  ASSERT_TRUE(refresh->isVisible());

  QTest::mouseClick(refresh, Qt::RightButton);
  // Gives a wrongly sent request time to arrive before the count is checked.
  QTest::qWait(200);
  EXPECT_EQ(Count(kCodePath), 1);
  QJsonObject config = service_->config();
  // The script would refuse the retry as well, so it is taken out before the left click.
  config.remove("script");
  service_->Configure(config);
  QTest::mouseClick(refresh, Qt::LeftButton);
  ASSERT_TRUE(WaitForCode());
  EXPECT_EQ(Count(kCodePath), 2);
  EXPECT_EQ(Count(kAnonymousPath), 1);
}

TEST_F(LoginDialogTest, PollsEverySecondWithoutWaitingAndExpiresAfterFiveMinutes) {
  ASSERT_TRUE(service_);
  AnswerPolls({{"status", 801}, {"msg", "等待扫码"}});
  Open();
  ASSERT_TRUE(WaitForCode());
  // Each answer now takes 2 seconds while the next poll is awaited for only 1.5, so the loop
  // passes only if polls leave without waiting for the one before.
  service_->Script(kPollPath, {{"delay_ms", 2000}});
  for (int poll = 1; poll <= 3; ++poll) {
    clock_.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return Count(kPollPath) == poll; }, 1500)) << poll;
  }
  QJsonObject config = service_->config();
  config.remove("script");
  service_->Configure(config);
  // With the 3 seconds of the loop this makes 299, one short of the limit, so the code must still
  // be valid. The next second reaches 300, which is five minutes.
  clock_.Advance(296 * 1000);
  EXPECT_EQ(Status(), "");
  clock_.Advance(1000);
  EXPECT_EQ(Status(), QString::fromUtf8("二维码已失效，请轻触刷新后重试"));

  // A confirmation that comes after the expiry still signs in.
  emit hub_->SnRepTunevaleQueryQRResultSuccessByNet("登录成功", 803);
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Accepted);
}

TEST_F(LoginDialogTest, CodeTooLongForTheSymbolFails) {
  ASSERT_TRUE(service_);
  QJsonObject config = service_->config();
  QJsonObject open_api = config.value("open_api").toObject();
  // The fixed part has 33 characters and the added x's 40, so the address is 73 bytes long, more
  // than the 46 the symbol holds.
  open_api.insert("qr_code_url", "https://tunevale.example/qr?code=" + QString(40, 'x'));
  config.insert("open_api", open_api);
  service_->Configure(config);
  Open();
  ASSERT_TRUE(WaitForStatus(QString::fromUtf8("获取二维码失败，请轻触刷新后重试")));
  // With no code drawn there is nothing to poll for, even after three seconds on the clock.
  clock_.Advance(3000);
  EXPECT_EQ(Count(kPollPath), 0);
}

// The dialog closes as Rejected, just as if it had been cancelled, so PhoneLoginButtonClicked is
// what tells the caller to go on in the browser.
TEST_F(LoginDialogTest, PhoneButtonAsksForTheBrowserLogin) {
  ASSERT_TRUE(service_);
  Open();
  QSignalSpy phone(dialog_.data(), &LoginDialog::PhoneLoginButtonClicked);
  QTest::mouseClick(dialog_->findChild<QWidget*>("phone_login_bt_"), Qt::LeftButton);
  EXPECT_EQ(phone.count(), 1);
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Rejected);
}

}  // namespace
}  // namespace cantiva::test
