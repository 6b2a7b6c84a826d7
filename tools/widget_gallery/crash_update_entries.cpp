/*
 * Supplies the crash and update dialogs with made-up data, so they can be shown without a crash, a
 * server or a download. The update pictures share one builder; the downloading one then drives
 * that dialog through its own handlers instead of imitating its look.
 */
#include "crash_update_entries.h"

#include "models/hub/model_provider.h"
#include "view/dialog/crash/upload_crash_dialog.h"
#include "view/dialog/update/update_version_dialog.h"

namespace cantiva::gallery {

namespace {

constexpr qint64 kPackageBytes = 87040000;
// 12300 of 85000 KiB, about 14 percent, so the progress is plainly under way but far from done.
constexpr qint64 kReceivedBytes = 12595200;

AppVersionInfo OfferedVersion(bool forced) {
  AppVersionInfo info;
  info.setForced(forced);
  info.setName(QStringLiteral("1.3.0"));
  info.setContent(
      QStringLiteral("1. 新增多种演唱风格。\n2. 钢琴窗绘制更流畅。\n3. 修复了若干已知问题。"));
  // The .invalid domain is reserved and does not resolve, so following it fetches nothing.
  info.setUrl(QStringLiteral("https://downloads.cantiva.invalid/cantiva-1.3.0.zip"));
  info.setSize(kPackageBytes);
  info.setBuildId(41);
  return info;
}

std::unique_ptr<QWidget> Update(bool forced) {
  auto dialog = std::make_unique<UpdateVersionDialog>(OfferedVersion(forced), nullptr);
  // The unique_ptr owns the dialog; deleting itself on close as well would free it twice.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return dialog;
}

// The dialog after "立即更新", with a progress reply of the package download.
std::unique_ptr<QWidget> Downloading() {
  auto dialog = Update(false);
  // The cast holds because Update() makes exactly this type behind its QWidget pointer.
  auto* update = static_cast<UpdateVersionDialog*>(dialog.get());
  // The post step comes first, as the progress reply belongs to a download already begun.
  update->onPost();
  update->SlDownloadProgressChanged(QString(), kReceivedBytes, kPackageBytes,
                                    NetworkProvider::DOWNLOAD_UPDATE_PACKAGE, QString());
  return dialog;
}

std::unique_ptr<QWidget> Consent() {
  auto dialog = std::make_unique<UploadCrashDialog>(QStringLiteral("dump"), 0, nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return dialog;
}

}  // namespace

std::vector<GalleryEntry> CrashUpdateEntries() {
  return {
      {"dialog_upload_crash", Consent},
      {"dialog_update_offered", [] { return Update(false); }},
      {"dialog_update_forced", [] { return Update(true); }},
      {"dialog_update_downloading", Downloading},
  };
}

}  // namespace cantiva::gallery
