#include "models/update/update_package.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "util/path_utils.h"

namespace cantiva::update_package {

namespace {

constexpr qint64 kCopyChunkBytes = 1 << 16;

QString Sha256Of(const QString& file_path) {
  QFile file(file_path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return QString::fromLatin1(hash.result().toHex());
}

// Whether the entry named |name| may be written below |root| (an absolute, clean path).
bool IsSafeEntry(const QString& name, bool is_link, const QDir& root) {
  if (name.isEmpty() || is_link) return false;
  if (name.startsWith('/') || name.startsWith('\\') || name.contains(':')) return false;
  if (name.contains('\\') || !PathUtils::HasNoParentStep(name)) return false;
  const QString target = QDir::cleanPath(root.absoluteFilePath(name));
  return target.startsWith(root.absolutePath() + '/');
}

bool CopyEntry(QuaZip* zip, const QString& target) {
  QuaZipFile entry(zip);
  if (!entry.open(QIODevice::ReadOnly)) return false;
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  while (!entry.atEnd()) {
    const QByteArray chunk = entry.read(kCopyChunkBytes);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
  }
  entry.close();
  return entry.getZipError() == UNZ_OK;
}

}  // namespace

bool Matches(const QString& file_path, const QString& md5, const QString& sha256) {
  if (md5.isEmpty()) return false;
  const QString actual_md5 = PathUtils::GetFileMd5(file_path);
  if (actual_md5.isNull() || actual_md5 != md5) return false;
  return sha256.isEmpty() || Sha256Of(file_path) == sha256;
}

Unpacked Unpack(const QString& file_path, const QString& folder) {
  QuaZip zip(file_path);
  if (!zip.open(QuaZip::mdUnzip)) return {{}, "the package is not a readable archive"};
  const QDir root(QDir::cleanPath(QDir(folder).absolutePath()));
  QStringList names;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return {{}, "an entry of the package cannot be read"};
    if (!IsSafeEntry(info.name, info.isSymbolicLink(), root)) {
      return {{}, "the package holds an entry outside its folder: " + info.name};
    }
    names.append(info.name);
  }
  if (zip.getZipError() != UNZ_OK) return {{}, "the package's list of entries is broken"};

  Unpacked unpacked;
  for (const QString& name : names) {
    const QString target = root.absoluteFilePath(name);
    if (name.endsWith('/')) {
      if (!QDir().mkpath(target)) return {{}, "cannot create " + target};
      continue;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !zip.setCurrentFile(name) ||
        !CopyEntry(&zip, target)) {
      return {unpacked.files, "cannot extract " + name};
    }
    unpacked.files.append(target);
  }
  if (unpacked.files.isEmpty()) unpacked.error = "the package holds no file";
  return unpacked;
}

}  // namespace cantiva::update_package
