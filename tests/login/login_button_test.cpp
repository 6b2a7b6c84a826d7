/*
 * Checks what the home page's login button shows signed out and signed in, how it shortens long
 * names and how its logout icon reacts. The fixture replaces the shared UserAccount with one that
 * keeps its credentials in memory and moves the data folder into a temporary directory. SignIn
 * fills the account first and then calls SetOnline, after which the tests read the button's
 * labels. Pictures are compared pixel by pixel, and clicks are followed through signal spies.
 */
#include "view/home/login_button.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "memory_credential_store.h"
#include "models/account/user_account.h"
#include "util/path_root_override.h"
#include "util/path_utils.h"
#include "util/scoped_instance_override.h"
#include "view/singer/avatar_icon.h"

namespace cantiva::test {
namespace {

constexpr char kDefaultAvatar[] = ":/img/home/login_default";

class LoginButtonTest : public ::testing::Test {
 protected:
  // Built in the constructor's body, after all members, so whatever the button reads at
  // construction already comes from the replaced account and folders.
  LoginButtonTest() { button_ = std::make_unique<LoginButton>(&container_); }

  void SignIn(const QString& name, const QString& avatar_url = QString()) {
    account_.setAfAccessToken("service-access");
    account_.setAfRefreshToken("service-refresh");
    account_.setTunevaleUnionId("union-1");
    account_.setTunevaleName(name);
    account_.setTunevaleAvatarImgUrl(avatar_url);
    // Comes last so that the button finds the new name and avatar in the account. A second SignIn
    // updates the same button.
    button_->SetOnline();
  }

  QLabel* Label(const char* name) { return button_->findChild<QLabel*>(name); }
  // Image equality also compares the pixel format, so this and Image() convert to the same one.
  QImage Avatar() {
    return button_->findChild<AvatarIcon*>("avatar_label_")
        ->pixmap()
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
  }
  static QImage Image(const QString& path) {
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
  }

  QTemporaryDir dir_;
  // The members below depend on those above: the folder, the override pointing into it, the
  // account, the account's override and then the widgets.
  ScopedPathRootOverride roots_{PathRoots{dir_.path() + "/data", QString()}};
  UserAccount account_{std::make_shared<MemoryCredentialStore>(),
                       [] { return QDateTime::currentDateTime(); }};
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  QWidget container_;
  // The container is also the button's Qt parent. Being declared later, the button is deleted
  // first and leaves its parent, so it is not deleted twice.
  std::unique_ptr<LoginButton> button_;
};

TEST_F(LoginButtonTest, SignedOutShowsThePromptAndNeverTheLogoutIcon) {
  // A child of a hidden window is never visible, so without this the logout check below would pass
  // whatever the button did.
  container_.show();
  EXPECT_EQ(Label("name_label_")->text(), QString::fromUtf8("点击登录账户"));
  EXPECT_EQ(Avatar(), Image(kDefaultAvatar));
  // Sent by hand because no real pointer enters the button during the test; when signed in, this
  // is what brings up the logout icon.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(button_.get(), &enter);
  EXPECT_FALSE(Label("logout_label_")->isVisible());
}

// Tests both sides of the limit with widths measured in the label's own font, so the result does
// not depend on the fonts installed.
TEST_F(LoginButtonTest, LongNamesAreElidedToTheLabelWidth) {
  const QFontMetrics metrics(Label("name_label_")->font());
  QString fits;
  while (metrics.horizontalAdvance(fits + "W") <= LoginButton::kMaxNameWidth) fits += "W";
  QString exact = fits;
  // Narrow letters until the name is exactly as wide as the label may be, when the font allows.
  while (metrics.horizontalAdvance(exact + "i") <= LoginButton::kMaxNameWidth) exact += "i";
  SignIn(exact);
  EXPECT_EQ(Label("name_label_")->text(), exact);
  EXPECT_LE(Label("name_label_")->width(), LoginButton::kMaxNameWidth);

  // One more W would already pass the limit, so two more are certainly too wide.
  const QString wide = fits + "WW";
  SignIn(wide);
  const QString shown = Label("name_label_")->text();
  EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
  // Without the three dots the text must be the beginning of the name, so the cut is made at the
  // end.
  EXPECT_TRUE(wide.startsWith(shown.chopped(3)));
  EXPECT_LT(metrics.horizontalAdvance(shown), LoginButton::kMaxNameWidth + 1);
  EXPECT_EQ(Label("name_label_")->width(), LoginButton::kMaxNameWidth);
}

// The cached file is found by the last part of the address, face.png. The other two addresses have
// no file in the folder, and both must show the bundled default.
TEST_F(LoginButtonTest, AvatarIsTheCachedOneUnlessThePlatformDefault) {
  ASSERT_TRUE(QDir().mkpath(PathUtils::GetHeadImgPath()));
  QImage red(8, 8, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(PathUtils::GetHeadImgPath() + "/face.png"));
  SignIn("歌手", "https://cdn.example/img/face.png");
  EXPECT_EQ(Avatar(), red);
  SignIn("歌手", "https://cdn.example/oJ2sagsHHMcNat-lSmPxow==/109951163323784694.jpg");
  EXPECT_EQ(Avatar(), Image(kDefaultAvatar));
  SignIn("歌手", "https://cdn.example/img/not_yet.png");
  EXPECT_EQ(Avatar(), Image(kDefaultAvatar));
}

// The icon lies inside the button, and a press it did not accept would pass on to the button and
// count as a click there, beside the logout.
TEST_F(LoginButtonTest, LeftPressOnLogoutIconLogsOutWithoutAClick) {
  SignIn("歌手");
  container_.show();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(button_.get(), &enter);
  QLabel* logout = Label("logout_label_");
  ASSERT_TRUE(logout->isVisible());
  QSignalSpy logouts(button_.get(), &LoginButton::SnLogoutClickedByLoginBt);
  QSignalSpy clicks(button_.get(), &QPushButton::clicked);
  QTest::mouseClick(logout, Qt::RightButton);
  EXPECT_EQ(logouts.count(), 0);
  QTest::mouseClick(logout, Qt::LeftButton);
  EXPECT_EQ(logouts.count(), 1);
  EXPECT_EQ(clicks.count(), 0);

  // The button only announces the wish to log out. The account is cleared here first, and
  // SetOffLine then brings back the prompt.
  account_.Logout();
  button_->SetOffLine();
  EXPECT_FALSE(logout->isVisible());
  EXPECT_EQ(Label("name_label_")->text(), QString::fromUtf8("点击登录账户"));
}

}  // namespace
}  // namespace cantiva::test
