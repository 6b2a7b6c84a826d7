/*
 * Checks an install request in three steps; the first that fails supplies the message, and later
 * ones are not reached.
 */
#include "self_update/request_check.h"

#include <QDir>
#include <QFileInfo>

namespace self_update {

QString CheckRequest(const InstallRequest& request) {
  if (request.install_folder.isEmpty() || !QFileInfo(request.install_folder).isDir()) {
    return QStringLiteral("install folder not found: \"%1\"").arg(request.install_folder);
  }
  const QString name = request.bundle_name;
  // A name such as "../x" would let filePath step out of the update folder.
  if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..") {
    return QStringLiteral("bundle name refused: \"%1\"").arg(name);
  }
  const QFileInfo bundle(QDir(request.update_folder).filePath(name));
  // isDir follows links, so links need their own test.
  if (bundle.isSymLink() || !bundle.isDir()) {
    return QStringLiteral("bundle is not a folder inside the update folder: \"%1\"")
        .arg(bundle.filePath());
  }
  return {};
}

}  // namespace self_update
