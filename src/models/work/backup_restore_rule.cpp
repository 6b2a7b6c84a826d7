/*
 * Decides from file existence and modification times alone, without reading contents; equal times
 * count as saved and give false.
 */
#include "models/work/backup_restore_rule.h"

#include <QFileInfo>

namespace cantiva {

bool BackupHoldsUnsavedEdits(const QString& backup, const QString& project) {
  const QFileInfo backup_file(backup);
  if (!backup_file.isFile()) return false;
  if (project.isEmpty()) return true;
  const QFileInfo project_file(project);
  return !project_file.exists() || backup_file.lastModified() > project_file.lastModified();
}

}  // namespace cantiva
