/*
 * Tests the about and feedback dialogs: their texts, the hidden limiter key, and the pages their
 * buttons and link open. The fixture points the path roots at a temporary folder and installs its
 * own hub, toast and URL recorder, so the dialogs write to and report through objects the test can
 * read. The link test runs once per button and also checks that the about dialog accepts and
 * deletes itself.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "url_recorder.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/about/about_cv_dialog.h"
#include "view/dialog/about/feedback_dialog.h"
#include "view/shell/cantiva_application.h"
#include "works/bean/constants.h"

namespace cantiva {
namespace {

// A private settings store and toast, and a recorder in place of the browser.
class AboutDialogsTest : public ::testing::Test {
 protected:
  AboutDialogsTest() {
    QCoreApplication::setApplicationVersion(kAppVersion);
    // Runs in the constructor body, after roots_ is in place, so the store is opened under the
    // temporary folder.
    hub_.InitLocalSave();
  }

  // Falls back to false, so a missing setting reads the same as one switched off.
  bool Limiter() {
    return hub_.LocalReqGetBoolData(settings::kGroupPreferences, settings::kPreferencesPeakLimiter,
                                    false);
  }
  QString Toast() const { return toast_.findChild<QLabel*>("content_text")->text(); }
  // Builds the event by hand because QTest's key helpers cannot mark a press as auto-repeat.
  static void PressKey1(QWidget* target, bool auto_repeat) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1", auto_repeat);
    QCoreApplication::sendEvent(target, &press);
  }

  QTemporaryDir dir_;
  // Must come before hub_, which needs the redirected paths. Each override below likewise follows
  // its object and is removed before that object is destroyed.
  ScopedPathRootOverride roots_{PathRoots{dir_.path() + "/data", QString()}};
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  test::UrlRecorder urls_;
};

TEST_F(AboutDialogsTest, AboutShowsVersionAndBuild) {
  AboutCvDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "关于Tunevale · Cantiva");
  EXPECT_EQ(dialog.findChild<QLabel*>("version_label")->text(), "当前版本：1.2.2    build：40");
  EXPECT_FALSE(dialog.isModal());
  // Before this every child reports itself as not visible, so the check on bt3 would prove
  // nothing.
  dialog.show();
  EXPECT_FALSE(dialog.findChild<QPushButton*>("bt3")->isVisible());
  EXPECT_EQ(dialog.width(), 360);
}

TEST_F(AboutDialogsTest, AboutSaysTheProgramIsFreeSoftwareUnderTheGpl) {
  AboutCvDialog dialog;
  const QString notice = dialog.findChild<QLabel*>("notice_label")->text();
  for (const char* part :
       {"Tunevale·Cantiva 是自由软件", "GNU 通用公共许可证", "第 3 版", "任何更新的版本",
        "不提供任何担保", "LICENSE", "https://www.gnu.org/licenses/gpl-3.0.html"}) {
    EXPECT_TRUE(notice.contains(QString::fromUtf8(part))) << part;
  }
  EXPECT_FALSE(notice.contains(QString::fromUtf8("保留所有权利")));
  dialog.show();
  const auto* label = dialog.findChild<QLabel*>("notice_label");
  // A wrapped label needs more height as it gets narrower. The dialog must be shown first, so that
  // the layout has set the real width.
  EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the notice is cut";
}

TEST_F(AboutDialogsTest, KeyOneSwitchesTheLimiterOnOncePerPress) {
  AboutCvDialog dialog;
  PressKey1(&dialog, false);
  EXPECT_EQ(Toast(), "已开启limiter");
  EXPECT_TRUE(Limiter());
  // Switches the limiter off again, so that a repeated press that wrongly acted would be seen.
  hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesPeakLimiter, false);
  PressKey1(&dialog, true);
  EXPECT_FALSE(Limiter());
  PressKey1(&dialog, false);
  EXPECT_TRUE(Limiter());
}

TEST_F(AboutDialogsTest, OtherKeysWriteNothing) {
  AboutCvDialog dialog;
  QTest::keyClick(&dialog, Qt::Key_2);
  QTest::keyClick(&dialog, Qt::Key_A);
  EXPECT_FALSE(Limiter());
  EXPECT_EQ(Toast(), "");
}

struct LinkCase {
  const char* button;
  // Holds the address, so building the cases does not read a QString that another source file may
  // not have constructed yet.
  const QString* url;
};

class AboutLinkTest : public AboutDialogsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutLinkTest, OpensItsPageThenCloses) {
  // On the heap, because the dialog deletes itself after closing.
  QPointer<AboutCvDialog> dialog = new AboutCvDialog(nullptr);
  QSignalSpy accepted(dialog.data(), &QDialog::accepted);
  dialog->show();
  QTest::mouseClick(dialog->findChild<QPushButton*>(GetParam().button), Qt::LeftButton);
  EXPECT_EQ(urls_.urls(), QList<QUrl>{QUrl(*GetParam().url)});
  EXPECT_EQ(accepted.count(), 1);
  // Carries out the pending deletion directly, since no event loop is running here to do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

INSTANTIATE_TEST_SUITE_P(Links, AboutLinkTest,
                         ::testing::Values(LinkCase{"bt1", &kUserAgreementUrl},
                                           LinkCase{"bt2", &kPrivacyPolicyUrl}));

TEST_F(AboutDialogsTest, FeedbackOpensCustomerServiceOnALeftPressAndStays) {
  FeedbackDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "反馈");
  dialog.show();
  auto* link = dialog.findChild<QLabel*>("link_label");
  ASSERT_EQ(link->text(), "联系我们");
  QTest::mousePress(link, Qt::RightButton);
  EXPECT_TRUE(urls_.urls().isEmpty());
  // A press without a release is enough to open the page, and the right button above must not.
  QTest::mousePress(link, Qt::LeftButton);
  EXPECT_EQ(urls_.urls(), QList<QUrl>{QUrl(kCustomerServiceUrl)});
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace cantiva
