#pragma once

#include <QString>
#include <QStringList>

namespace cantiva::update_package {

// True only when the file can be read, |md5| is non-empty and equals the file's lower-case
// MD5 exactly, and, when |sha256| is non-empty, it equals the file's lower-case SHA-256.
bool Matches(const QString& file_path, const QString& md5, const QString& sha256);

// The outcome of unpacking: the extracted paths, or why nothing was extracted.
struct Unpacked {
  QStringList files;
  QString error;
  bool ok() const { return error.isEmpty(); }
};

// Unpacks the zip archive |file_path| into |folder|, keeping its paths and overwriting files
// of the same name. Every entry is checked first, and one bad entry refuses the whole
// archive before anything is written: an entry must be relative, hold no ".." step, no
// drive, no symbolic link, and land inside |folder|.
Unpacked Unpack(const QString& file_path, const QString& folder);

}  // namespace cantiva::update_package
