#include "view/shell/run_marker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"

namespace cantiva {

namespace {

constexpr char kBackupPattern[] = "*.mela3";

// The work id of the most recently written backup, 0 when there is none.
int NewestBackupWorkId(const QString& backup_root) {
  const QFileInfoList backups =
      QDir(backup_root).entryInfoList({kBackupPattern}, QDir::Files, QDir::Time);
  for (const QFileInfo& backup : backups) {
    bool ok = false;
    const int id = backup.completeBaseName().toInt(&ok);
    if (ok && id != 0) return id;
  }
  return 0;
}

}  // namespace

bool TakeOverRunMarker(const QString& marker_dir, const QString& backup_root) {
  const QString path = QDir(marker_dir).filePath(kRunMarkerName);
  if (QFile::exists(path)) {
    ModelProvider* hub = ModelProvider::instance();
    const int crashed_work =
        hub->LocalReqGetIntData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId,
                                settings::kLatestCrashWorkIdDefault);
    const int newest = NewestBackupWorkId(backup_root);
    if (crashed_work == settings::kLatestCrashWorkIdDefault && newest != 0) {
      hub->LocalReqPutData(settings::kGroupCrashWithLog, settings::kLatestCrashWorkId, newest);
    }
  }
  if (!QDir().mkpath(marker_dir)) return false;
  QFile marker(path);
  return marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void RemoveRunMarker(const QString& marker_dir) {
  QFile::remove(QDir(marker_dir).filePath(kRunMarkerName));
}

}  // namespace cantiva
