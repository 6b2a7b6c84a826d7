/*
 * Checks the dialogs for importing backing music, for the limit and conversion of dry vocals and
 * for splitting vocals from music. Each test shows a dialog, clicks its children by object name
 * and reads the outcome from a signal spy, the stored settings or the toast. A recurring rule is
 * that settings change only on confirm: cancelling or being refused leaves them alone. Dialogs
 * that use settings or the chooser get a DialogEnvironment, created before them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "dialog_environment.h"
#include "view/dialog/bgm/import_bgm_dialog.h"
#include "view/dialog/cloud/dry_limit_dialog.h"
#include "view/dialog/cloud/dry_to_midi_dialog.h"
#include "view/dialog/cloud/vocal_bgm_separate_dialog.h"
#include "view/dialog/common/remembered_folder.h"

namespace cantiva {
namespace {

// Looks for QAbstractButton, so the same call reaches push buttons and check boxes alike. A
// missing name fails here with the name printed, but the calling test carries on.
void Click(QWidget* dialog, const char* name) {
  QAbstractButton* button = dialog->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

constexpr char kNoticeKey[] = "preferences_material_set_bpm_1";

struct NoticeCase {
  const char* name;
  // Also the value stored before the dialog opens.
  bool check_never_again;
  const char* button;
  // The setting read back as text, hence "true" or "false" rather than a bool.
  QString stored;
  bool accepted;
};

class ImportBgmDialogTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(ImportBgmDialogTest, StoresTheNoticeChoiceOnlyOnConfirm) {
  // Created before the dialog, so that the dialog finds the replaced hub and not a shared one.
  test::DialogEnvironment environment;
  // The opposite of what a confirm writes, so that every write shows.
  environment.PutSetting(kNoticeKey, GetParam().check_never_again);
  QPointer<ImportBgmDialog> dialog = new ImportBgmDialog();
  dialog->show();
  QSignalSpy finished(dialog.data(), &QDialog::finished);
  if (GetParam().check_never_again) {
    test::ClickIndicator(dialog->findChild<QCheckBox*>("never_again_box"));
  }
  Click(dialog, GetParam().button);
  // With the box ticked the setting starts as true: confirm turns it to "false", cancel leaves
  // "true". Unticked it starts as false, and confirm turns it to "true".
  EXPECT_EQ(environment.Setting(kNoticeKey), GetParam().stored);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished[0][0].toInt(), GetParam().accepted ? QDialog::Accepted : QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportBgmDialogTest,
    ::testing::Values(NoticeCase{"CheckedConfirm", true, "post_bt", "false", true},
                      NoticeCase{"CheckedCancel", true, "cancel_bt", "true", false},
                      NoticeCase{"UncheckedConfirm", false, "post_bt", "true", true}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST(DryLimitDialogTest, ReselectAcceptsAndCancelRejects) {
  // Each button gets a dialog of its own, as the first click already finishes it.
  for (const auto& [button, result] :
       {std::pair{"post_bt", QDialog::Accepted}, std::pair{"cancel_bt", QDialog::Rejected}}) {
    QPointer<DryLimitDialog> dialog = new DryLimitDialog();
    EXPECT_EQ(dialog->windowTitle(), "提示");
    dialog->show();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    Click(dialog, button);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), result);
  }
}

TEST(DryToMidiDialogTest, StartsWithThePitchLineOption) {
  for (const bool switch_off : {false, true}) {
    QPointer<DryToMidiDialog> dialog = new DryToMidiDialog();
    dialog->show();
    QSignalSpy started(dialog.data(), &DryToMidiDialog::StartCovert);
    // The option starts switched on, so a single click turns it off and the signal then carries
    // false.
    if (switch_off) Click(dialog, "pitch_line_option");
    Click(dialog, "post_bt");
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toBool(), !switch_off);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST(DryToMidiDialogTest, CancelStartsNothing) {
  QPointer<DryToMidiDialog> dialog = new DryToMidiDialog();
  dialog->show();
  QSignalSpy started(dialog.data(), &DryToMidiDialog::StartCovert);
  Click(dialog, "cancel_bt");
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(dialog->isVisible());
}

constexpr char kSplitFolderKey[] = "preferences_export_bgm_split_path";

class VocalBgmSeparateDialogTest : public ::testing::Test {
 protected:
  // Stored ahead of Open(), since the dialog reads its folder when it is opened.
  VocalBgmSeparateDialogTest() { environment_.PutSetting(kSplitFolderKey, folder_.path()); }

  void Open() {
    dialog_ = new VocalBgmSeparateDialog();
    dialog_->show();
    // A spy needs its sender when it is constructed, so it is made anew with each dialog and held
    // by pointer.
    spy_ = std::make_unique<QSignalSpy>(dialog_.data(), &VocalBgmSeparateDialog::postSettingResult);
  }

  test::DialogEnvironment environment_;
  QTemporaryDir folder_;
  QPointer<VocalBgmSeparateDialog> dialog_;
  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(VocalBgmSeparateDialogTest, MpThreeByDefault) {
  Open();
  // Sent to the dialog itself, without a click on the button: Return confirms with the remembered
  // folder and the preselected format.
  QTest::keyClick(dialog_.data(), Qt::Key_Return);
  ASSERT_EQ(spy_->size(), 1);
  EXPECT_EQ(spy_->first(), (QList<QVariant>{folder_.path(), "mp3"}));
}

TEST_F(VocalBgmSeparateDialogTest, WavWithAChosenFolderIsStoredAndEmitted) {
  QTemporaryDir chosen;
  // Must be queued before folder_bt is clicked.
  environment_.chooser.answers = {chosen.path()};
  Open();
  Click(dialog_, "folder_bt");
  test::ClickIndicator(dialog_->findChild<QRadioButton*>("wav_radio"));
  Click(dialog_, "post_bt");
  ASSERT_EQ(spy_->size(), 1);
  EXPECT_EQ(spy_->first(), (QList<QVariant>{chosen.path(), "wav"}));
  // Confirming also remembers the newly chosen folder for the next time.
  EXPECT_EQ(environment_.Setting(kSplitFolderKey), chosen.path());
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(VocalBgmSeparateDialogTest, EmptyFolderToastsAndStaysOpen) {
  Open();
  // Emptied directly, without going through the chooser.
  dialog_->findChild<QLineEdit*>("path_edit")->clear();
  Click(dialog_, "post_bt");
  EXPECT_EQ(environment_.Toast(), "路径不能为空哦");
  EXPECT_TRUE(spy_->isEmpty());
  EXPECT_TRUE(dialog_->isVisible());
  // A refused confirm does not overwrite the remembered folder with the empty one.
  EXPECT_EQ(environment_.Setting(kSplitFolderKey), folder_.path());
}

TEST_F(VocalBgmSeparateDialogTest, DeletedFolderOpensAsTheDefaultFolder) {
  // The folder is never created, so the dialog has to fall back to the default.
  environment_.PutSetting(kSplitFolderKey, folder_.filePath("gone"));
  Open();
  EXPECT_EQ(dialog_->findChild<QLineEdit*>("path_edit")->text(), RememberedFolder::DefaultFolder());
}

}  // namespace
}  // namespace cantiva
