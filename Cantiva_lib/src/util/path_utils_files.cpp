/*
 * Computes MD5 digests and copies, renames, reads and trashes files. SaveAudioFile names its copy
 * after the digest, so imported files with equal content and suffix share one copy. Failures show
 * in the return value as a null text, false or the original path; CopyDirectory is the exception,
 * since it returns nothing and goes on with the next entry when a copy fails.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

#include "util/path_utils.h"

namespace cantiva {

namespace {

constexpr qint64 kDigestChunkBytes = 10240;

// Write access for the owner alone: a copied-over target must never end up writable for
// group or others, even when its removal fails and it stays behind.
void MakeWritableForOwnerOnly(const QString& path) {
  // Only write bits change; read and execute permissions stay as they were.
  QFile::Permissions permissions = QFile::permissions(path);
  permissions |= QFile::WriteOwner | QFile::WriteUser;
  permissions &= ~(QFile::WriteGroup | QFile::WriteOther);
  QFile::setPermissions(path, permissions);
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// When the freedesktop trash folder cannot be made, QFile::moveToTrash moves the file into
// the working folder instead of failing; so a trash that is no folder and cannot become one
// means no trashing at all.
bool HomeTrashUsable() {
  const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  const QString trash = data.filePath(QStringLiteral("Trash"));
  return QFileInfo(trash).isDir() || (!QFileInfo::exists(trash) && data.mkpath(trash));
}
#else
// Windows and macOS bring their own trash, so there is no folder to check first.
bool HomeTrashUsable() { return true; }
#endif

}  // namespace

// |file| must come in closed, because QFile::open fails on an open file and the result is then
// null. Reading in chunks keeps memory use constant: a file of 25000 bytes is read as 10240, 10240
// and 4520.
QString PathUtils::GetFileMd5(QFile& file) {
  qint64 unread = file.size();
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash digest(QCryptographicHash::Md5);
  while (unread > 0) {
    const QByteArray chunk = file.read(std::min(unread, kDigestChunkBytes));
    // Ends the loop on a read error or when the file has become shorter; otherwise |unread| would
    // never reach 0.
    if (chunk.isEmpty()) break;
    digest.addData(chunk);
    unread -= chunk.size();
  }
  file.close();
  return QString::fromLatin1(digest.result().toHex());
}

QString PathUtils::GetFileMd5(const QString& path) {
  QFile file(path);
  return GetFileMd5(file);
}

bool PathUtils::CompareFileMD5(const QString& path, const QString& md5) {
  if (!QFileInfo::exists(path)) return false;
  const QString digest = GetFileMd5(path);
  // The null test matters because Qt treats a null and an empty text as equal: without it, an
  // unreadable file would match an empty |md5|.
  return !digest.isNull() && digest == md5;
}

QString PathUtils::GetStrMD5(const QString& text) {
  if (text.isEmpty()) return QString("");
  return QString::fromLatin1(
      QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PathUtils::SaveAudioFile(const QString& path) {
  const QFileInfo source(path);
  if (!source.isFile()) return path;
  const QString digest = GetFileMd5(path);
  if (digest.isNull()) return path;
  const QString copy = QDir(GetAudioDir()).filePath(digest + "." + source.suffix());
  if (QFileInfo::exists(copy)) return copy;
  return QFile::copy(path, copy) ? copy : path;
}

bool PathUtils::RenameFile(const QString& from, const QString& to, bool overwrite) {
  // QFile::rename does not replace an existing file, so the target has to go first; without
  // |overwrite| an existing target makes the rename fail.
  if (overwrite && QFile::exists(to) && !QFile::remove(to)) return false;
  return QFile::rename(from, to);
}

void PathUtils::CopyDirectory(const QString& from, const QString& to, bool overwrite) {
  const QDir source(from);
  if (!QFileInfo(from).isDir() || !QDir().mkpath(to)) return;
  const QDir target(to);
  for (const QFileInfo& entry : source.entryInfoList()) {
    // The listing contains both entries, and following "." would recurse into the same folder
    // without end.
    if (entry.fileName() == "." || entry.fileName() == "..") continue;
    const QString target_path = target.filePath(entry.fileName());
    if (entry.isDir()) {
      CopyDirectory(entry.filePath(), target_path, overwrite);
      continue;
    }
    if (overwrite && QFileInfo::exists(target_path)) {
      MakeWritableForOwnerOnly(target_path);
      QFile::remove(target_path);
    }
    // QFile::copy refuses an existing target, so without |overwrite| a file already there keeps
    // its content.
    QFile::copy(entry.filePath(), target_path);
  }
}

QString PathUtils::ReadFileAsString(const QString& path) {
  QFile file(path);
  // Text mode turns "\r\n" line ends into "\n".
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  QTextStream stream(&file);
  return stream.readAll();
}

bool PathUtils::MoveProjectToTrash(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  if (!HomeTrashUsable()) return false;
  return QFile::moveToTrash(path);
}

}  // namespace cantiva
