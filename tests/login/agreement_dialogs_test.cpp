/*
 * Drives the user agreement, the creation notice and the blocked-account dialog with simulated
 * clicks and keys, and reads the outcome from the finished signal and the widgets' state. Buttons
 * and boxes are found by object name through Child, so renaming one in a dialog breaks these
 * tests. The fixture puts its own ModelProvider in place of the shared instance, and a setting
 * stored there decides where the privacy link leads.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "url_recorder.h"
#include "util/scoped_instance_override.h"
#include "view/dialog/login/black_user_dialog.h"
#include "view/dialog/login/create_agreement1_dialog.h"
#include "view/dialog/login/user_agreement_dialog.h"

namespace cantiva::test {
namespace {

// Reports a missing widget under its object name, which a crash further on would not tell. The
// null is still returned, since a function with a result cannot use ASSERT.
template <typename T>
T* Child(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// A click defaults to the widget's centre, which in a wide box can miss the part that reacts. This
// one lands 8 pixels from the left at half height, for example at (8, 10) in a box 20 high.
void ClickBox(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

class AgreementDialogsTest : public ::testing::Test {
 protected:
  AgreementDialogsTest() { hub_.InitLocalSave(); }

  ModelProvider hub_;
  // Declared after hub_ so that it is destroyed first and the override does not outlast the object
  // it points to.
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
};

// The button has three states: enabled but without effect before the box is touched, effective
// while it is ticked, and disabled once the tick is taken away. The property agreed is true only
// in the second.
TEST_F(AgreementDialogsTest, AgreementContinuesOnlyWithTheBoxTicked) {
  QPointer<UserAgreementDialog> dialog = new UserAgreementDialog();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  dialog->show();
  auto* agree = Child<QPushButton>(dialog, "agree_bt_");
  auto* box = Child<QCheckBox>(dialog, "agree_cb_");
  EXPECT_TRUE(agree->isEnabled());
  EXPECT_FALSE(agree->property("agreed").toBool());
  QTest::mouseClick(agree, Qt::LeftButton);
  // An enabled button alone must not finish the dialog; agreement needs the tick.
  EXPECT_EQ(finished.count(), 0);
  ClickBox(box);
  ASSERT_TRUE(box->isChecked());
  EXPECT_TRUE(agree->property("agreed").toBool());
  ClickBox(box);
  EXPECT_FALSE(agree->isEnabled());
  EXPECT_FALSE(agree->property("agreed").toBool());
  ClickBox(box);
  QTest::mouseClick(agree, Qt::LeftButton);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
}

// Both ways out must end in Rejected, so a caller need not tell them apart.
TEST_F(AgreementDialogsTest, AgreementRefusedByButtonOrEscape) {
  for (const bool escape : {false, true}) {
    QPointer<UserAgreementDialog> dialog = new UserAgreementDialog();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    dialog->show();
    if (escape) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      QTest::mouseClick(Child<QPushButton>(dialog, "refuse_bt_"), Qt::LeftButton);
    }
    ASSERT_EQ(finished.count(), 1) << escape;
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    // The QPointer turns null if the dialog has already been destroyed, and deleting null does
    // nothing.
    delete dialog;
  }
}

TEST_F(AgreementDialogsTest, LinksOpenTheDocumentsAndLeaveTheDialogOpen) {
  // Only the privacy address is stored, so the test covers both sources: this link takes the
  // setting and the agreement link falls back to its default.
  hub_.LocalReqPutData(settings::kGroupAccount, settings::kAccountPrivacyPolicyUrl,
                       "https://docs.example/privacy.pdf");
  UrlRecorder urls;
  QPointer<UserAgreementDialog> dialog = new UserAgreementDialog();
  dialog->show();
  QTest::mouseClick(Child<QPushButton>(dialog, "agreement_bt_"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog, "privacy_bt_"), Qt::LeftButton);
  ASSERT_EQ(urls.urls().size(), 2);
  EXPECT_EQ(urls.urls().at(0), QUrl(settings::kAccountUserAgreementUrlDefault));
  EXPECT_EQ(urls.urls().at(1), QUrl("https://docs.example/privacy.pdf"));
  EXPECT_TRUE(dialog->isVisible());
  delete dialog;
}

// The notice is accepted either way; haveShowClick is what tells the caller to remember it, so it
// must come once with the tick and not at all without it.
TEST_F(AgreementDialogsTest, NoticeEmitsOnlyWhenNotToBeShownAgain) {
  for (const bool tick : {false, true}) {
    QPointer<CreateAgreement1Dialog> dialog = new CreateAgreement1Dialog();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    QSignalSpy remembered(dialog.data(), &CreateAgreement1Dialog::haveShowClick);
    dialog->show();
    if (tick) ClickBox(Child<QCheckBox>(dialog, "remind_cb_"));
    QTest::mouseClick(Child<QPushButton>(dialog, "know_bt_"), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1) << tick;
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_EQ(remembered.count(), tick ? 1 : 0);
    delete dialog;
  }
}

TEST_F(AgreementDialogsTest, BlockedAccountIsToldAndConfirmed) {
  QPointer<BlackUserDialog> dialog = new BlackUserDialog();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  dialog->show();
  EXPECT_EQ(Child<QLabel>(dialog, "black_title_label")->text(), QString::fromUtf8("账号已关闭"));
  QTest::mouseClick(Child<QPushButton>(dialog, "post_bt"), Qt::LeftButton);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
  delete dialog;
}

}  // namespace
}  // namespace cantiva::test
