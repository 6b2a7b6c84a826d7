/*
 * Downloads an update package, verifies it and starts its installation, switching the dialog
 * between an idle and a downloading look. onPost sends the request as a signal of the hub, and the
 * replies return to the SlDownload slots. Those hub signals carry other downloads as well, so each
 * slot first checks the type. downloading_ then decides whether a reply still matters, which makes
 * replies after a cancel harmless while no new download runs. Failures end in Fail, which returns
 * to the idle look for another try.
 */
#include "view/dialog/update/update_version_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/update/update_package.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"
#include "view/common/toast/cv_toast.h"
#include "view/dialog/update/package_installation.h"
#include "view/dialog/update/update_install_context.h"

namespace cantiva {

namespace {

constexpr NetworkProvider::DOWNLOAD_TYPE kPackageDownload =
    NetworkProvider::DOWNLOAD_UPDATE_PACKAGE;
// The unit of the progress text.
constexpr double kBytesPerMb = 1024000.0;
constexpr int kFullPercent = 100;
constexpr char kDownloadFailed[] = "下载失败，请稍后重试";

// 5120000 bytes give "5.0".
QString Megabytes(qint64 bytes) { return QString::number(bytes / kBytesPerMb, 'f', 1); }

}  // namespace

UpdateVersionDialog::UpdateVersionDialog(AppVersionInfo info, QWidget* parent)
    : QDialog(parent), info_(std::move(info)) {
  BuildForm();
  ConnectHub();
  showUpdateUI(false);
}

QString UpdateVersionDialog::ProgressText(qint64 received, qint64 total) {
  return Megabytes(received) + " MB / " + Megabytes(total) + " MB";
}

void UpdateVersionDialog::ConnectHub() {
  ModelProvider* hub = ModelProvider::instance();
  // The transfer object lives on the network thread and deletes itself after its last
  // signal: it is guarded there, before the reply crosses to this thread.
  connect(
      hub, &ModelProvider::SnRepDownloadStart, this,
      [this](const QString& url, NetworkProvider::DOWNLOAD_TYPE type, const QString& hash_id,
             AeaQt::HttpResponse* response) {
        QPointer<AeaQt::HttpResponse> guarded(response);
        // The dialog is the context object, so a call still queued when it is destroyed is
        // dropped.
        QMetaObject::invokeMethod(
            this,
            [this, url, type, hash_id, guarded] { SlDownloadStart(url, type, hash_id, guarded); },
            Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  connect(hub, &ModelProvider::SnRepDownloadProgressChangedByNet, this,
          &UpdateVersionDialog::SlDownloadProgressChanged);
  connect(hub, &ModelProvider::SnRepDownloadFailByNet, this, &UpdateVersionDialog::SlDownloadFail);
  connect(hub, &ModelProvider::SnRepDownloadSuccessByNet, this,
          &UpdateVersionDialog::SlDownloadSuccess);
}

void UpdateVersionDialog::showUpdateUI(bool downloading) {
  // The flag and the widgets change together here, so what the slots accept matches what the user
  // sees.
  downloading_ = downloading;
  update_button_->setVisible(!downloading);
  cancel_button_->setVisible(downloading);
  progress_row_->setVisible(downloading);
  // A forced update offers neither close nor ignore, even when idle.
  const bool closable = !downloading && !info_.isForced();
  close_button_->setVisible(closable);
  ignore_button_->setVisible(closable);
}

void UpdateVersionDialog::onIgnore() {
  // Stores the build id on offer and not a plain yes, so the choice is tied to this build.
  ModelProvider::instance()->LocalReqPutData(
      settings::kGroupAppVersion, settings::kAppVersionIgnoreVersionCode, info_.getBuildId());
  reject();
}

void UpdateVersionDialog::onPost() {
  const QString url = info_.getUrl();
  // The file is named after the part behind the last slash: "a/b/pkg.zip" gives "pkg.zip". Without
  // a slash the search returns -1 and the whole text is used.
  package_path_ =
      PathUtils::FileInFolder(PathUtils::GetAppUpdatePath(), url.mid(url.lastIndexOf('/') + 1));
  if (package_path_.isEmpty()) {
    MODEL_LOG(WARNING, LOG_CAT_APP) << "更新包名称无效：" << url;
    Fail(kDownloadFailed);
    return;
  }
  if (QFileInfo::exists(package_path_)) {
    // A package left by an earlier attempt is installed without a new transfer, but only if it
    // passes the same hash check as a fresh one; otherwise it is deleted to make room for the
    // download.
    if (update_package::Matches(package_path_, info_.getMd5(), info_.getSha256())) {
      startPlatformUpdate();
      return;
    }
    QFile::remove(package_path_);
  }
  // Must come before the request: while downloading_ is false, SlDownloadStart aborts the transfer
  // and the other slots ignore its replies.
  showUpdateUI(true);
  emit ModelProvider::instance()->SnReqDownloadFileByNet(url, package_path_, kPackageDownload,
                                                         QString());
}

void UpdateVersionDialog::onCancel() {
  // Before the start reply arrives there is no handle and this does nothing; SlDownloadStart then
  // aborts the transfer when it comes, because downloading_ is false by that time.
  AbortTransfer(download_handle_);
  download_handle_.clear();
  showUpdateUI(false);
}

void UpdateVersionDialog::AbortTransfer(QPointer<AeaQt::HttpResponse> handle) {
  // Only saves a needless call; the transfer can still vanish before the queued call runs, so the
  // handle is tested again there.
  if (handle.isNull()) return;
  QObject* network = ModelProvider::instance()->provider(ModelProvider::NETWORK);
  if (network == nullptr) return;
  // Checked and aborted on the thread that owns and deletes the transfer.
  QMetaObject::invokeMethod(
      network,
      [handle] {
        if (handle) handle->abort();
      },
      Qt::QueuedConnection);
}

void UpdateVersionDialog::SlDownloadStart(const QString&, NetworkProvider::DOWNLOAD_TYPE type,
                                          const QString&, QPointer<AeaQt::HttpResponse> handle) {
  if (type != kPackageDownload) return;
  // The user cancelled between the request and its start.
  if (!downloading_) {
    AbortTransfer(handle);
    return;
  }
  download_handle_ = handle;
}

void UpdateVersionDialog::SlDownloadProgressChanged(const QString&, qint64 received, qint64,
                                                    NetworkProvider::DOWNLOAD_TYPE type,
                                                    const QString&) {
  if (type != kPackageDownload || !downloading_) return;
  // The size comes from the version info, not from the reply. Without one the bar stays put, which
  // also avoids a division by zero.
  if (info_.getSize() > 0) {
    const float percent =
        static_cast<float>(received) * kFullPercent / static_cast<float>(info_.getSize());
    // Cut, not rounded: 25000000 of 50000000 bytes give 50, and 99.9 percent shows as 99.
    progress_bar_->setValue(static_cast<int>(percent));
  }
  progress_label_->setText(ProgressText(received, info_.getSize()));
}

void UpdateVersionDialog::SlDownloadFail(const QString&, const QString& err_msg,
                                         NetworkProvider::DOWNLOAD_TYPE type, const QString&) {
  if (type != kPackageDownload || !downloading_) return;
  download_handle_.clear();
  Fail(err_msg);
}

void UpdateVersionDialog::SlDownloadSuccess(const QString&, const QString&,
                                            NetworkProvider::DOWNLOAD_TYPE type, const QString&) {
  if (type != kPackageDownload || !downloading_) return;
  download_handle_.clear();
  // A finished transfer does not prove the content, so the file is compared with the announced
  // hashes before anything unpacks it. Deleting a mismatch lets the next try start from an empty
  // place.
  if (!update_package::Matches(package_path_, info_.getMd5(), info_.getSha256())) {
    MODEL_LOG(WARNING, LOG_CAT_APP) << "更新包校验失败：" << package_path_;
    QFile::remove(package_path_);
    Fail(kDownloadFailed);
    return;
  }
  startPlatformUpdate();
}

void UpdateVersionDialog::startPlatformUpdate() {
  // After a download the progress look stays on during this call; the outcome decides what
  // replaces it.
  const self_update::InstallOutcome outcome =
      InstallPackage(package_path_, PathUtils::GetAppUpdatePath());
  switch (outcome.kind) {
    case self_update::InstallOutcome::Kind::kStarted:
      MODEL_LOG(INFO, LOG_CAT_APP) << "开始更新：" << outcome.report;
      // The installer has started, so the program ends and the dialog needs no reset.
      UpdateInstallContext::instance()->exit_app();
      return;
    case self_update::InstallOutcome::Kind::kReportOnly:
      CvToast::instance()->showTips(ToastMsg::TOAST_INFO, outcome.report);
      showUpdateUI(false);
      return;
    case self_update::InstallOutcome::Kind::kFailed:
      MODEL_LOG(WARNING, LOG_CAT_APP) << "更新失败：" << outcome.report;
      // The report goes only to the log; the user sees the outcome's own text if it has one,
      // otherwise the general failure message.
      Fail(outcome.user_text.isEmpty() ? QString(kDownloadFailed) : outcome.user_text);
      return;
  }
}

void UpdateVersionDialog::Fail(const QString& text) {
  CvToast::instance()->showTips(ToastMsg::TOAST_ERROR, text);
  // Also clears downloading_, so later replies of the failed transfer are ignored, and brings the
  // update button back.
  showUpdateUI(false);
}

}  // namespace cantiva
