/*
 * Works out where a material's files belong and whether they are there with the right content. The
 * path functions join title and address suffix in a folder chosen by the kind of material.
 * MaterialFileDigests compares such files with the record's digests and keeps a stamp for each
 * path, so an unchanged file costs a look at its size and time. HashOnPool does the slow reading
 * elsewhere; its stamps count once the receiver passes them to Remember.
 */
#include "view/material/material_files.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

#include "models/network/material_data.h"
#include "util/path_utils.h"

namespace cantiva {

namespace material_files {

namespace {

constexpr char kAccompaniment[] = "beat";

QString FileOf(const QString& folder, const QString& title, const QString& url) {
  const QString suffix = PathUtils::GetUrlSuffix(url);
  // A slash in the suffix would turn part of the name into a folder, and an empty title would
  // leave the suffix alone as the name; both give no path.
  if (title.isEmpty() || suffix.contains(QLatin1Char('/'))) return QString();
  return PathUtils::FileInFolder(folder, title + suffix);
}

}  // namespace

bool IsAccompaniment(const MaterialData& record) { return record.getType() == kAccompaniment; }

QString MainFile(const MaterialData& record) {
  return FileOf(
      IsAccompaniment(record) ? PathUtils::GetMaterialBgmPath() : PathUtils::GetMaterialBeatPath(),
      record.getTitle(), record.getUrl());
}

QString SampleFile(const MaterialData& record) {
  if (IsAccompaniment(record)) return QString();
  return FileOf(PathUtils::GetMaterialAuditionPath(), record.getTitle(), record.getSampleUrl());
}

QString AuditionFile(const MaterialData& record) {
  return IsAccompaniment(record) ? MainFile(record) : SampleFile(record);
}

QList<QPair<QString, QString>> RequiredFiles(const MaterialData& record) {
  if (IsAccompaniment(record)) return {{MainFile(record), record.getMd5()}};
  return {{SampleFile(record), record.getSampleMd5()}, {MainFile(record), record.getMd5()}};
}

}  // namespace material_files

QHash<QString, FileStamp> MaterialFileDigests::Hash(const QStringList& paths) {
  QHash<QString, FileStamp> stamps;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) continue;
    // An unreadable file has the empty digest, which no record matches.
    stamps.insert(path, {info.size(), info.lastModified(), PathUtils::GetFileMd5(path)});
  }
  return stamps;
}

void MaterialFileDigests::Remember(const QHash<QString, FileStamp>& stamps) {
  for (auto stamp = stamps.cbegin(); stamp != stamps.cend(); ++stamp) {
    known_.insert(stamp.key(), stamp.value());
  }
}

bool MaterialFileDigests::Matches(const QString& path, const QString& md5) {
  // An unreadable file is stamped with an empty digest, which would equal an empty |md5|, so that
  // case is refused first.
  if (path.isEmpty() || md5.isEmpty()) return false;
  const QFileInfo info(path);
  if (!info.isFile()) {
    known_.remove(path);
    return false;
  }
  const auto known = known_.constFind(path);
  if (known == known_.cend() || known->size != info.size() ||
      known->modified != info.lastModified()) {
    // Reads the whole file on the calling thread. Callers avoid the wait by remembering stamps
    // from HashOnPool beforehand.
    Remember(Hash({path}));
  }
  return known_.value(path).md5 == md5;
}

bool MaterialFileDigests::IsPresent(const MaterialData& record) {
  for (const auto& [path, md5] : material_files::RequiredFiles(record)) {
    if (!Matches(path, md5)) return false;
  }
  return true;
}

void HashOnPool(QObject* context, const QStringList& paths,
                std::function<void(const QHash<QString, FileStamp>&)> then) {
  // As a child of |context| the watcher dies with it, and |then| is not called.
  auto* watcher = new QFutureWatcher<QHash<QString, FileStamp>>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                   [watcher, then = std::move(then)] {
                     // Deferred, because this runs inside the watcher's own signal and the result
                     // is still to be read.
                     watcher->deleteLater();
                     then(watcher->result());
                   });
  // Set after the connection, so that a quick finish is not missed.
  watcher->setFuture(QtConcurrent::run(&MaterialFileDigests::Hash, paths));
}

}  // namespace cantiva
