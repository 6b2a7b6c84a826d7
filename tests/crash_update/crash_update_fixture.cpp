/*
 * Supplies the file, zip and checksum helpers of the crash and update tests, and the fixture
 * methods that read the toast and the settings. The file helpers report failure through their
 * return value, so the calling test decides whether to stop. The toast methods look at the toast
 * of the current case if ResetToast has made one, and at the fixture's own toast otherwise.
 */
#include "crash_update_fixture.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <algorithm>

namespace cantiva::test {

namespace {

// The mode bits of a symbolic link in the upper half of a zip entry's external attributes.
constexpr quint32 kSymbolicLinkAttributes = 0120777u << 16;
constexpr int kZeroPieceBytes = 1 << 20;

// Converted to QImage because its == compares the pixels.
QImage IconOf(const CvToast& toast) {
  return toast.findChild<QLabel*>("tips_img")->pixmap().toImage();
}

}  // namespace

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure too.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteZip(const QString& path, const QList<ZipEntry>& entries) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdCreate)) return false;
  for (const ZipEntry& entry : entries) {
    QuaZipNewInfo info(entry.name);
    if (entry.symbolic_link) info.externalAttr = kSymbolicLinkAttributes;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, info)) return false;
    if (file.write(entry.content) != entry.content.size()) return false;
    const QByteArray piece(kZeroPieceBytes, '\0');
    // For 2.5 MiB of zeros the pieces are 1 MiB, 1 MiB and 0.5 MiB, all from one buffer.
    for (qint64 left = entry.zeros; left > 0; left -= piece.size()) {
      const qint64 size = std::min<qint64>(left, piece.size());
      if (file.write(piece.constData(), size) != size) return false;
    }
    file.close();
  }
  zip.close();
  // Asked after close(), since closing writes the central directory and can itself fail.
  return zip.getZipError() == 0;
}

QStringList ZipNames(const QString& path) {
  QuaZip zip(path);
  // An unreadable archive looks like one without entries, so compare with the expected names.
  if (!zip.open(QuaZip::mdUnzip)) return {};
  QStringList names = zip.getFileNameList();
  names.sort();
  return names;
}

QString Md5Of(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

CrashUpdateFixture::CrashUpdateFixture() = default;

QString CrashUpdateFixture::ToastText() const {
  const CvToast& toast = case_toast_ ? case_toast_->toast : toast_;
  return toast.findChild<QLabel*>("content_text")->text();
}

void CrashUpdateFixture::ResetToast() {
  // The old toast goes first: a plain assignment would build the new override before the old one
  // is destroyed, and the old one would then undo its work on top of the new.
  case_toast_.reset();
  case_toast_ = std::make_unique<CaseToast>();
}

bool CrashUpdateFixture::ToastLevelIs(ToastMsg::TOAST_LEVEL level) const {
  // A second toast is shown at the wanted level, and the two icons are compared.
  CvToast reference;
  reference.showTips(level, "reference");
  return IconOf(case_toast_ ? case_toast_->toast : toast_) == IconOf(reference);
}

void CrashUpdateFixture::PutSetting(const char* group, const char* key, const QVariant& value) {
  hub_->LocalReqPutData(group, key, value);
}

QString CrashUpdateFixture::Setting(const char* group, const char* key) {
  return hub_->LocalReqGetQStrData(group, key, "<none>");
}

}  // namespace cantiva::test
