#pragma once

#include <QString>

namespace cantiva {

// Whether the backup at |backup| holds edits that the project file at |project| does not:
// the backup exists and was written after the project's last save. A work never saved (empty
// |project|) or whose project file is gone has only its backup. Only edits not yet saved are
// ever backed up, so a backup newer than the project holds exactly those.
bool BackupHoldsUnsavedEdits(const QString& backup, const QString& project);

}  // namespace cantiva
