/*
 * Checks how the MIDI export dialog picks its starting name and folder, and when it accepts them.
 * The fixture stores a folder and opens a front work first, since the dialog starts from both.
 * Confirming runs through checks for an empty name and for an existing file; only after them is
 * the folder stored and the signal with name and folder emitted. Refusals leave the dialog open
 * and the setting as it was.
 */
#include "view/dialog/midi/export_midi_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "dialog_environment.h"
#include "modal_answerer.h"
#include "view/dialog/common/remembered_folder.h"
#include "view/dialog/midi/export_midi_name.h"

namespace cantiva {
namespace {

using test::ModalAnswerer;

constexpr char kFolderKey[] = "preferences_export_midi_path";

TEST(ExportMidiName, TakesTheFileNameWithoutItsExtension) {
  struct Case {
    QString path;
    QString name;
  };
  // Only the last extension goes, so "/w/a.b.mela" gives "a.b", and a dot in a folder name is
  // ignored. A path without a slash is kept whole, one that ends in a slash gives its folder names
  // joined, and the 21-character name is cut to 20.
  for (const Case& c :
       {Case{"/w/a.b.mela", "a.b"}, Case{"/w/song", "song"}, Case{"/w.d/song", "song"},
        Case{"", ""}, Case{"bare.mela", "bare.mela"}, Case{"/w/dir/", "wdir"},
        Case{"/w/一二三四五六七八九十一二三四五六七八九十廿.mela",
             "一二三四五六七八九十一二三四五六七八九十"}}) {
    EXPECT_EQ(ExportMidiName(c.path, ExportMidiDialog::kMaxNameLength), c.name)
        << c.path.toStdString();
  }
}

class ExportMidiDialogTest : public ::testing::Test {
 protected:
  // Tests may still change the setting before Open(), because the dialog is not created here.
  ExportMidiDialogTest() {
    environment_.PutSetting(kFolderKey, folder_.path());
    environment_.SetFrontWorkPath("/w/a.b.mela");
  }

  ExportMidiDialog* Open() {
    dialog_ = new ExportMidiDialog();
    dialog_->show();
    return dialog_;
  }
  QLineEdit* NameEdit() const { return dialog_->findChild<QLineEdit*>("name_edit"); }
  QString Folder() const { return dialog_->findChild<QLineEdit*>("path_edit")->text(); }
  void Click(const char* button) const {
    QTest::mouseClick(dialog_->findChild<QPushButton*>(button), Qt::LeftButton);
  }

  test::DialogEnvironment environment_;
  // Removes the real folder from disk when the fixture is destroyed.
  QTemporaryDir folder_;
  QPointer<ExportMidiDialog> dialog_;
};

TEST_F(ExportMidiDialogTest, OpensWithTheWorkNameAndTheRememberedFolder) {
  Open();
  EXPECT_EQ(dialog_->findChild<QLabel*>("title_label")->text(), "MIDI 导出设置");
  EXPECT_EQ(NameEdit()->text(), "a.b");
  EXPECT_EQ(Folder(), folder_.path());
}

TEST_F(ExportMidiDialogTest, DeletedFolderOpensAsTheDefaultFolder) {
  // Only a path inside the temporary folder; nothing is ever created there.
  const QString gone = folder_.filePath("gone");
  environment_.PutSetting(kFolderKey, gone);
  Open();
  EXPECT_EQ(Folder(), RememberedFolder::DefaultFolder());
}

TEST_F(ExportMidiDialogTest, NameTakesTwentyCharactersAndNoPathSeparator) {
  Open();
  NameEdit()->clear();
  // Slashes and backslashes are dropped, so "../x\y/" leaves the four characters "..xy". Sixteen
  // more fit into the limit of 20, and typing therefore stops at "f".
  QTest::keyClicks(NameEdit(), "../x\\y/0123456789abcdefghijk");
  EXPECT_EQ(NameEdit()->text(), "..xy0123456789abcdef");
}

TEST_F(ExportMidiDialogTest, ConfirmStoresTheChosenFolderAndEmitsNameAndFolder) {
  QTemporaryDir chosen;
  // Queued before the click, as the chooser answers during it.
  environment_.chooser.answers = {chosen.path()};
  Open();
  QSignalSpy results(dialog_.data(), &ExportMidiDialog::postSettingResult);
  Click("folder_bt");
  ASSERT_EQ(environment_.chooser.asked.size(), 1);
  EXPECT_EQ(environment_.chooser.asked[0].title, "选择导出目录");
  // The chooser starts from the folder the dialog is showing.
  EXPECT_EQ(environment_.chooser.asked[0].start, folder_.path());
  EXPECT_EQ(Folder(), chosen.path());
  EXPECT_EQ(environment_.Setting(kFolderKey), folder_.path()) << "stored only on confirm";

  // Return in the name box confirms just as the button does.
  QTest::keyClick(NameEdit(), Qt::Key_Return);
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0], (QList<QVariant>{"a.b", chosen.path()}));
  EXPECT_EQ(environment_.Setting(kFolderKey), chosen.path());
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(ExportMidiDialogTest, CancellingTheFolderChooserKeepsTheFolder) {
  environment_.chooser.answers = {QString()};
  Open();
  Click("folder_bt");
  EXPECT_EQ(Folder(), folder_.path());
}

TEST_F(ExportMidiDialogTest, EmptyNameToastsAndStaysOpen) {
  Open();
  QSignalSpy results(dialog_.data(), &ExportMidiDialog::postSettingResult);
  NameEdit()->clear();
  Click("post_bt");
  EXPECT_EQ(environment_.Toast(), "路径或文件名不能为空哦");
  EXPECT_TRUE(results.isEmpty());
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(ExportMidiDialogTest, ExistingFileIsOverwrittenOnlyWhenConfirmed) {
  // Matches the proposed name "a.b" with the extension of the export, so confirming meets an
  // existing file.
  QFile existing(folder_.filePath("a.b.mid"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  Open();
  QSignalSpy results(dialog_.data(), &ExportMidiDialog::postSettingResult);
  // Changed after opening: the dialog keeps the folder it has already read, and any later write to
  // the setting becomes visible.
  environment_.PutSetting(kFolderKey, "/elsewhere");
  {
    // The click runs the overwrite question in a nested loop, so its answer must be waiting. The
    // block ends this answerer before the next one is made.
    ModalAnswerer answerer({ModalAnswerer::Press("取消")});
    Click("post_bt");
    ASSERT_EQ(answerer.seen().size(), 1);
    EXPECT_EQ(answerer.seen()[0].title, "提示");
  }
  EXPECT_TRUE(results.isEmpty());
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(NameEdit()->text(), "a.b");
  // Declining the overwrite stores nothing.
  EXPECT_EQ(environment_.Setting(kFolderKey), "/elsewhere");
  {
    ModalAnswerer answerer({ModalAnswerer::Press("确认")});
    Click("post_bt");
  }
  EXPECT_EQ(results.size(), 1);
  // Now the folder shown in the dialog replaces "/elsewhere".
  EXPECT_EQ(environment_.Setting(kFolderKey), folder_.path());
}

TEST_F(ExportMidiDialogTest, CancelEmitsNothingAndCloses) {
  Open();
  QSignalSpy results(dialog_.data(), &ExportMidiDialog::postSettingResult);
  Click("cancel_bt");
  EXPECT_TRUE(results.isEmpty());
  // Delivers the deletion that closing has posted; without it the QPointer would still be set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
}

}  // namespace
}  // namespace cantiva
