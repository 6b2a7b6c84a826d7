/*
 * Decides from the entry names alone whether a package has a plug-in for the platform this program
 * was built for; nothing is unpacked.
 */
#include "view/create/bridge/bridge_package_contents.h"

#include <quazip/quazip.h>

#include <QStringList>
#include <QtGlobal>

namespace cantiva {

QString PlatformBinaryFolder() {
#if defined(Q_OS_MACOS)
  return QStringLiteral("MacOS");
#elif defined(Q_OS_WIN) && defined(Q_PROCESSOR_ARM_64)
  return QStringLiteral("arm64-win");
#elif defined(Q_OS_WIN)
  return QStringLiteral("x86_64-win");
#elif defined(Q_PROCESSOR_ARM_64)
  return QStringLiteral("aarch64-linux");
#else
  return QStringLiteral("x86_64-linux");
#endif
}

bool CarriesPlatformPlugin(const QString& package, const QString& bundle_entry) {
  QuaZip zip(package);
  if (!zip.open(QuaZip::mdUnzip)) return false;
  // |bundle_entry| must bring its own trailing slash, as nothing is put between it and
  // "Contents/".
  const QString folder = bundle_entry + QStringLiteral("Contents/") + PlatformBinaryFolder() + '/';
  const QStringList names = zip.getFileNameList();
  zip.close();
  for (const QString& name : names) {
    // Entries for folders, the platform folder's own among them, do not count: only a file below
    // it does.
    if (name.startsWith(folder) && name.size() > folder.size() && !name.endsWith('/')) return true;
  }
  return false;
}

}  // namespace cantiva
