/*
 * Keeps a small file whose presence at start shows that the previous run did not reach its exit
 * sequence. TakeOverRunMarker has to read the old file before writing its own, as both share one
 * path; RecordUnsavedBackup then rewrites it until RemoveRunMarker deletes it.
 */
#include "view/shell/run_marker.h"

#include <QDir>
#include <QFile>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"

namespace cantiva {

namespace {

QString MarkerPath(const QString& marker_dir) { return QDir(marker_dir).filePath(kRunMarkerName); }

// The backup the marker names; 0 when it names none or cannot be read.
int NamedBackup(const QString& path) {
  QFile marker(path);
  if (!marker.open(QIODevice::ReadOnly)) return 0;
  bool ok = false;
  // "42\n" is trimmed and gives 42; an empty marker fails to convert and so gives 0.
  const int id = marker.readAll().trimmed().toInt(&ok);
  return ok ? id : 0;
}

// NotOpen is zero, so the default adds no flag and a missing file is created.
bool WriteMarker(const QString& path, const QByteArray& contents,
                 QIODevice::OpenMode mode = QIODevice::NotOpen) {
  QFile marker(path);
  return marker.open(QIODevice::WriteOnly | QIODevice::Truncate | mode) &&
         marker.write(contents) == contents.size();
}

}  // namespace

bool TakeOverRunMarker(const QString& marker_dir) {
  const QString path = MarkerPath(marker_dir);
  if (QFile::exists(path)) {
    ModelProvider* hub = ModelProvider::instance();
    const int crashed_work =
        hub->LocalReqGetIntData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId,
                                settings::kLatestCrashWorkIdDefault);
    const int unsaved = NamedBackup(path);
    if (crashed_work == settings::kLatestCrashWorkIdDefault && unsaved != 0) {
      hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, unsaved);
    }
  }
  // Truncates the old marker, so its id must have been read by now.
  return QDir().mkpath(marker_dir) && WriteMarker(path, QByteArray());
}

// Never makes the marker anew: once the exit sequence removed it, the run has ended well.
bool RecordUnsavedBackup(const QString& marker_dir, int backup_id) {
  const QByteArray contents = backup_id == 0 ? QByteArray() : QByteArray::number(backup_id) + '\n';
  return WriteMarker(MarkerPath(marker_dir), contents, QIODevice::ExistingOnly);
}

void RemoveRunMarker(const QString& marker_dir) { QFile::remove(MarkerPath(marker_dir)); }

}  // namespace cantiva
