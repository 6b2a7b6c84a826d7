/*
 * Checks a package file against its digests and unpacks zip archives in two passes. The first pass
 * reads only the list of entries and refuses the archive for a bad name, size or ratio while the
 * disk is still untouched. The second creates folders and copies files, with WrittenPaths noting
 * each path so that a failure can take them back.
 */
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

// Gives an empty string when the file cannot be opened or read, which cannot equal the non-empty
// digest that Matches compares it with.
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
  // The added '/' keeps a sibling out: with root "/a/b", the target "/a/bc/x" shares the prefix
  // "/a/b" but not "/a/b/".
  return target.startsWith(root.absolutePath() + '/');
}

bool CopyEntry(QuaZip* zip, const QString& target) {
  QuaZipFile entry(zip);
  if (!entry.open(QIODevice::ReadOnly)) return false;
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  while (!entry.atEnd()) {
    const QByteArray chunk = entry.read(kCopyChunkBytes);
    // An empty chunk before the end is a read error; going on would loop forever.
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
  }
  // The checksum is compared on closing, so the error code must be read after it.
  entry.close();
  return entry.getZipError() == UNZ_OK;
}

// Whether |unpacked| bytes from |packed| ones deflate further than |limits| allow.
bool OverRatio(quint64 unpacked, quint64 packed, const UnpackLimits& limits) {
  // Dividing avoids the overflow that packed * max_ratio could have. At ratio 100, 2,000,000 bytes
  // from 20,000 pass, while from 19,999 they are refused.
  return unpacked > static_cast<quint64>(kRatioFreeBytes) &&
         unpacked / static_cast<quint64>(limits.max_ratio) > packed;
}

// What an unpack has written so far, so that an unpack that cannot finish leaves nothing.
class WrittenPaths {
 public:
  // Creates |folder| (absolute) with its missing parents, noting each one created.
  bool MakePath(const QString& folder) {
    // Climbs to the nearest existing ancestor; prepending puts parents first, as mkdir creates one
    // level at a time.
    QStringList missing;
    for (QString step = QDir::cleanPath(folder); !QFileInfo::exists(step);
         step = QFileInfo(step).path()) {
      missing.prepend(step);
    }
    for (const QString& step : missing) {
      if (!QDir().mkdir(step)) return false;
      folders_.append(step);
    }
    return QFileInfo(folder).isDir();
  }
  void AddFile(const QString& file) { files_.append(file); }
  const QStringList& files() const { return files_; }
  void RemoveAll() {
    for (const QString& file : files_) QFile::remove(file);
    // Children go before parents, since rmdir removes only empty folders.
    for (auto folder = folders_.crbegin(); folder != folders_.crend(); ++folder) {
      QDir().rmdir(*folder);
    }
    files_.clear();
    folders_.clear();
  }

 private:
  QStringList files_;
  // Parents before their children.
  QStringList folders_;
};

}  // namespace

bool Matches(const QString& file_path, const QString& md5, const QString& sha256) {
  if (md5.isEmpty()) return false;
  const QString actual_md5 = PathUtils::GetFileMd5(file_path);
  if (actual_md5.isNull() || actual_md5 != md5) return false;
  // The second hash is computed only once the MD5 has matched and a SHA-256 was given.
  return sha256.isEmpty() || Sha256Of(file_path) == sha256;
}

Unpacked Unpack(const QString& file_path, const QString& folder, const UnpackLimits& limits) {
  QuaZip zip(file_path);
  if (!zip.open(QuaZip::mdUnzip)) return {{}, "the package is not a readable archive"};
  const QDir root(QDir::cleanPath(QDir(folder).absolutePath()));
  const auto max_total = static_cast<quint64>(limits.max_total_bytes);
  quint64 total = 0;
  QStringList names;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return {{}, "an entry of the package cannot be read"};
    if (!IsSafeEntry(info.name, info.isSymbolicLink(), root)) {
      return {{}, "the package holds an entry outside its folder: " + info.name};
    }
    // total never exceeds max_total, so the subtraction cannot wrap, whereas adding a huge given
    // size to total could.
    if (info.uncompressedSize > max_total - total) {
      return {{}, QStringLiteral("the package unpacks to more than %1 bytes").arg(max_total), true};
    }
    total += info.uncompressedSize;
    if (OverRatio(info.uncompressedSize, info.compressedSize, limits)) {
      return {{},
              QStringLiteral("the entry %1 deflates more than %2 to 1")
                  .arg(info.name)
                  .arg(limits.max_ratio),
              true};
    }
    names.append(info.name);
  }
  // The loop also ends when stepping to an entry fails; only the error code tells that from the
  // end of the list.
  if (zip.getZipError() != UNZ_OK) return {{}, "the package's list of entries is broken"};
  // Measures against the archive's real size on disk, not the packed sizes its entries state.
  if (OverRatio(total, static_cast<quint64>(QFileInfo(file_path).size()), limits)) {
    return {
        {}, QStringLiteral("the package deflates more than %1 to 1").arg(limits.max_ratio), true};
  }

  WrittenPaths written;
  const auto fail = [&written](const QString& why) {
    written.RemoveAll();
    return Unpacked{{}, why};
  };
  for (const QString& name : names) {
    const QString target = root.absoluteFilePath(name);
    if (name.endsWith('/')) {
      if (!written.MakePath(target)) return fail("cannot create " + target);
      continue;
    }
    // An archive need not list its folders, so a file's parents are created here too.
    if (!written.MakePath(QFileInfo(target).absolutePath()) || !zip.setCurrentFile(name)) {
      return fail("cannot extract " + name);
    }
    // Noted before copying, so that a half-written file is removed as well.
    written.AddFile(target);
    if (!CopyEntry(&zip, target)) return fail("cannot extract " + name);
  }
  if (written.files().isEmpty()) return fail("the package holds no file");
  return {written.files(), {}};
}

}  // namespace cantiva::update_package
