/*
 * Unpacks a zip package in two walks over its entries. CheckedEntries reads and judges every entry
 * first, and only when all pass does WriteEntry write them one by one, so a refused package leaves
 * nothing on disk. Both walks move the same QuaZip's current entry, which WriteEntry then reads.
 */
#include "view/create/bridge/bridge_package_unpacker.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace cantiva {

namespace {

constexpr QFile::Permissions kWritten = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kExecutable = QFile::ExeOwner;

bool IsAbsoluteName(const QString& name) {
  // The colon test catches drive names such as "C:x" on every platform, also where QDir would take
  // them as relative.
  return name.startsWith('/') || name.startsWith('\\') || (name.size() > 1 && name.at(1) == ':') ||
         QDir::isAbsolutePath(name);
}

bool HasParentStep(const QString& name) {
  // Whole steps are compared after both kinds of slash are made one: "a\..\b" is refused, while
  // "a..b" passes.
  const QStringList steps = QString(name).replace('\\', '/').split('/');
  return steps.contains(QStringLiteral(".."));
}

// Every entry of the package in order (the current entry when each is written), or none when one of
// them must not be unpacked.
QList<QuaZipFileInfo64> CheckedEntries(QuaZip& zip, const QString& bundle_entry) {
  QList<QuaZipFileInfo64> entries;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return {};
    const bool first = entries.isEmpty();
    if ((first && info.name != bundle_entry) || info.name.isEmpty() || IsAbsoluteName(info.name) ||
        HasParentStep(info.name) || info.isSymbolicLink()) {
      return {};
    }
    entries.append(info);
  }
  // The walk also stops on a read error, so the error state tells a complete list from one cut
  // short.
  return zip.getZipError() == UNZ_OK ? entries : QList<QuaZipFileInfo64>();
}

bool WriteEntry(QuaZip& zip, const QuaZipFileInfo64& info, const QDir& folder) {
  const QString path = folder.filePath(info.name);
  if (info.name.endsWith('/')) return folder.mkpath(info.name);
  // A package may list a file without an entry for its folder, so the folder is made here.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QuaZipFile entry(&zip);
  if (!entry.open(QIODevice::ReadOnly)) return false;
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = entry.readAll();
  entry.close();
  // The check of the entry's CRC reports when the entry is closed, so the error is read only after
  // close.
  if (entry.getZipError() != UNZ_OK || out.write(bytes) != bytes.size()) return false;
  out.close();
  // Of the stored permissions only the owner's execute bit is taken over; the plug-in binary would
  // otherwise lose it.
  const QFile::Permissions extra = info.getPermissions() & kExecutable;
  return out.setPermissions(kWritten | extra);
}

}  // namespace

bool UnpackBridgePackage(const QString& package, const QString& folder,
                         const QString& bundle_entry) {
  QuaZip zip(package);
  zip.setFileNameCodec("UTF-8");
  if (!zip.open(QuaZip::mdUnzip)) return false;
  const QList<QuaZipFileInfo64> entries = CheckedEntries(zip, bundle_entry);
  if (entries.isEmpty()) return false;
  const QDir target(folder);
  qsizetype index = 0;
  for (bool more = zip.goToFirstFile(); more && index < entries.size(); more = zip.goToNextFile()) {
    if (!WriteEntry(zip, entries.at(index++), target)) return false;
  }
  return index == entries.size();
}

}  // namespace cantiva
