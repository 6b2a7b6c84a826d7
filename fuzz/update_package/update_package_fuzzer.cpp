// Unpacks arbitrary bytes as an update package into a folder of its own inside a fresh
// parent. Nothing may land outside that folder, and every extracted path the result names
// lies inside it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "models/update/update_package.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTemporaryDir parent;
  Require(parent.isValid());
  const QString archive = parent.filePath("package.zip");
  {
    QFile file(archive);
    Require(file.open(QIODevice::WriteOnly));
    Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
            static_cast<qint64>(size));
  }
  const QString folder = parent.filePath("unpacked");
  Require(QDir().mkpath(folder));
  const cantiva::update_package::Unpacked unpacked =
      cantiva::update_package::Unpack(archive, folder);
  const QString inside = QDir(folder).absolutePath() + '/';
  for (const QString& file : unpacked.files) Require(QDir::cleanPath(file).startsWith(inside));
  QDirIterator entries(parent.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString path = QDir::cleanPath(entries.next());
    Require(path == QDir::cleanPath(archive) || path == QDir::cleanPath(folder) ||
            path.startsWith(inside));
  }
  return 0;
}
