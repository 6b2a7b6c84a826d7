/*
 * Turns a downloaded package into an installation in fixed steps: unpack, check for the bundle,
 * locate the running bundle, call the installer. Each step that cannot go on returns its own
 * outcome, so the installer is created only after all the checks pass. The program folder and the
 * installer come from UpdateInstallContext, so both can be replaced.
 */
#include "view/dialog/update/package_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "models/update/update_package.h"
#include "view/dialog/update/update_install_context.h"

namespace cantiva {

namespace {

using Kind = self_update::InstallOutcome::Kind;

constexpr char kOversizedPackage[] = "更新包解压后过大，已停止更新";

// Both tests are needed: a bundle folder left by an earlier run exists on disk, but passes only if
// this package also put a file into it. The slash in the prefix keeps a sibling whose name merely
// begins like the bundle from matching.
bool HoldsBundle(const QStringList& files, const QString& bundle_folder) {
  if (!QFileInfo(bundle_folder).isDir()) return false;
  const QString prefix = bundle_folder + '/';
  return std::any_of(files.begin(), files.end(),
                     [&prefix](const QString& file) { return file.startsWith(prefix); });
}

}  // namespace

QString InstallFolderOf(const QString& program_folder) {
  const qsizetype cut = program_folder.lastIndexOf(QLatin1Char('/') + QString(kAppBundleName));
  return cut < 0 ? QString() : program_folder.left(cut);
}

self_update::InstallOutcome InstallPackage(const QString& package, const QString& update_folder) {
  const update_package::Unpacked unpacked = update_package::Unpack(package, update_folder);
  if (!unpacked.ok()) {
    QFile::remove(package);
    return {Kind::kFailed, unpacked.error, unpacked.oversized ? kOversizedPackage : QString()};
  }
  const QString folder = QDir(update_folder).absolutePath();
  if (!HoldsBundle(unpacked.files, QDir(folder).filePath(kAppBundleName))) {
    return {Kind::kFailed,
            QStringLiteral("the package holds no %1 at its top").arg(kAppBundleName)};
  }
  UpdateInstallContext* context = UpdateInstallContext::instance();
  const QString program_folder = context->program_folder();
  const QString install_folder = InstallFolderOf(program_folder);
  // A program outside a bundle (a Linux or Windows build) has nothing to swap: the verified
  // package is unpacked, and the user is told where, not that the download failed.
  if (install_folder.isEmpty()) {
    return {Kind::kReportOnly,
            QStringLiteral("新版本已下载并校验通过，已解压到：%1。本程序不是从应用包运行的，"
                           "无法自动安装，请手动安装。")
                .arg(QDir(folder).filePath(kAppBundleName))};
  }
  // The place to replace comes first, then the unpacked source; the bundle has the same name in
  // both.
  return context->make_installer()->Install(
      {install_folder, kAppBundleName, folder, kAppBundleName});
}

}  // namespace cantiva
