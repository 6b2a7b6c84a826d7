/*
 * Checks what the crash upload dialog stores, uploads and leaves alone for each of its buttons.
 * SetUp plants a pending dump id, the matching dump file and a project backup, then shows the
 * dialog. Consent closes the dialog first and uploads afterwards, so that test follows the archive
 * on disk rather than the dialog. Settings, the service's request log and the recorded URLs show
 * the effects.
 */
#include "view/dialog/crash/upload_crash_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "crash_update_fixture.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"

namespace cantiva::test {
namespace {

// Has to match the backup planted in SetUp, 3.mela3.
constexpr int kWorkId = 3;
// Keeps the upload open long enough for the test to see the archive before it is removed.
constexpr int kSlowReplyMs = 1500;

class UploadCrashDialogTest : public CrashUpdateFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_);
    QJsonObject config = service_->config();
    config.insert("uploads_dir", service_->folder() + "/uploads");
    service_->Configure(config);
    StartProvider();
    PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, "d1");
    ASSERT_TRUE(WriteFile(DumpFolder() + "/d1.dmp", "dump"));
    ASSERT_TRUE(WriteFile(PathUtils::GetAutoBackupRoot() + "/3.mela3", "backup"));
    dialog_ = new UploadCrashDialog("d1", kWorkId);
    QObject::connect(dialog_, &QDialog::finished, &receiver_,
                     [this](int result) { result_ = result; });
    dialog_->show();
  }
  // The dialog deletes itself after closing, which leaves the QPointer null and makes this delete
  // harmless.
  void TearDown() override { delete dialog_.data(); }

  static QString DumpFolder() { return PathUtils::getMiniDumpPathByPlatform("mac"); }
  QCheckBox* Box(const char* name) const { return dialog_->findChild<QCheckBox*>(name); }
  void Click(const char* name) {
    QTest::mouseClick(dialog_->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  QString Crash(const char* key) { return Setting(settings::kGroupCrashWithLog, key); }

  QPointer<UploadCrashDialog> dialog_;
  int result_ = -1;
};

TEST_F(UploadCrashDialogTest, ConsentStoresBothChoicesAndUploadsAfterClosing) {
  service_->Script("/diag/upload", {{"delay_ms", kSlowReplyMs}});
  EXPECT_TRUE(Box("project_box")->isChecked());
  EXPECT_TRUE(Box("no_reminder_box")->isChecked());
  // The backup exists on disk, so its absence from the uploaded zip below comes from this choice.
  Box("project_box")->setChecked(false);

  Click("allow_button");
  EXPECT_EQ(result_, QDialog::Accepted);
  EXPECT_EQ(Crash(settings::kNotShowUploadCrashTips), "true");
  EXPECT_EQ(Crash(settings::kUploadCrashProFile), "false");
  EXPECT_EQ(Crash(settings::kLatestCrashDumpId), "");
  const QString archive = DumpFolder() + "/upload_d1.zip";
  EXPECT_TRUE(QFileInfo::exists(archive));
  EXPECT_TRUE(WaitFor([&] { return dialog_.isNull(); }));

  // The archive disappears once the upload is over, so the service's copy can be read after this
  // wait.
  EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(archive); }));
  EXPECT_EQ(ZipNames(service_->folder() + "/uploads/upload_d1.zip"), QStringList{"d1.dmp"});
  EXPECT_EQ(sensors_.crash_events, QStringList{"d1"});
}

TEST_F(UploadCrashDialogTest, RefusalAndCloseOnlyDropThePendingDump) {
  for (const char* button : {"refuse_button", "close_button"}) {
    SCOPED_TRACE(button);
    PutSetting(settings::kGroupCrashWithLog, settings::kLatestCrashDumpId, "d1");
    // The first round uses the dialog from SetUp. It is gone by the second round, which needs its
    // own.
    if (dialog_.isNull()) {
      dialog_ = new UploadCrashDialog("d1", kWorkId);
      QObject::connect(dialog_, &QDialog::finished, &receiver_,
                       [this](int result) { result_ = result; });
      dialog_->show();
    }
    result_ = -1;
    Click(button);
    EXPECT_EQ(result_, QDialog::Rejected);
    EXPECT_EQ(Crash(settings::kLatestCrashDumpId), "");
    // The reminder box starts ticked, yet refusing or closing must not store that choice.
    EXPECT_EQ(Crash(settings::kNotShowUploadCrashTips), "<none>");
    // Deletion comes after the click returns. Without this wait the next round could still find
    // the old dialog and click it.
    EXPECT_TRUE(WaitFor([&] { return dialog_.isNull(); }));
  }
  // Leaves time for an unwanted upload to reach the service before its log is checked.
  ServeEventsUntil([] { return false; }, 200);
  EXPECT_TRUE(service_->RequestsTo("/diag/upload").isEmpty());
}

TEST_F(UploadCrashDialogTest, ViewLogOpensTheDumpFolderAndStays) {
  Click("log_button");
  ASSERT_EQ(urls_.urls().size(), 1);
  EXPECT_EQ(urls_.urls().first(), QUrl::fromLocalFile(DumpFolder()));
  EXPECT_TRUE(dialog_->isVisible());
  // Still the initial value, so the dialog has not finished.
  EXPECT_EQ(result_, -1);
}

}  // namespace
}  // namespace cantiva::test
