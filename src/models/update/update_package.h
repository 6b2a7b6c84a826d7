#pragma once

#include <QString>
#include <QStringList>

namespace cantiva::update_package {

// True only when the file can be read, |md5| is non-empty and equals the file's lower-case
// MD5 exactly, and, when |sha256| is non-empty, it equals the file's lower-case SHA-256.
bool Matches(const QString& file_path, const QString& md5, const QString& sha256);

// How much an archive may unpack to. The largest archive unpacked here is an update package:
// the program's bundle, about 50 MB of program and resources plus the libraries a bundle
// carries, some 200 MB in all; the total allows about five times that. Program files, audio
// and projects deflate to a half or a tenth of their size; only filler, a zip bomb above all,
// shrinks by far more than the ratio.
struct UnpackLimits {
  qint64 max_total_bytes;
  qint64 max_ratio;
};
inline constexpr UnpackLimits kUnpackLimits{qint64{1} << 30, 100};
// An entry, or a whole archive, of no more than this is never refused for its ratio: small
// files of repeated text deflate far beyond it and cannot fill a disk.
inline constexpr qint64 kRatioFreeBytes = qint64{1} << 20;

// The outcome of unpacking: the extracted paths, or why nothing was extracted.
struct Unpacked {
  QStringList files;
  QString error;
  // Refused for what it would unpack to: past the total size or the ratio.
  bool oversized = false;
  bool ok() const { return error.isEmpty(); }
};

// Unpacks the zip archive |file_path| into |folder|, keeping its paths and overwriting files
// of the same name. Every entry is checked first, and one bad entry refuses the whole
// archive before anything is written: an entry must be relative, hold no ".." step, no
// drive, no symbolic link, and land inside |folder|; the sizes the archive gives for its
// entries must keep within |limits|, each entry and the whole (the reader never yields more
// than an entry's given size, and one that inflates to less fails its checksum). When writing
// fails midway, the files and folders written so far are removed again.
Unpacked Unpack(const QString& file_path, const QString& folder,
                const UnpackLimits& limits = kUnpackLimits);

}  // namespace cantiva::update_package
