/*
 * Copies the recent-project list obtained from Config into a list of plain Qt strings, one entry
 * per project, in the same order.
 */
#include "models/database/legacy_recent_project.h"

#include "works/config/config.h"

namespace cantiva {

QList<LegacyRecentProject> LoadLegacyRecentProjects() {
  QList<LegacyRecentProject> projects;
  Config config;
  const Config::RecentProjects* recent = config.Load();
  if (recent == nullptr) return projects;
  for (const auto& project : *recent) {
    // Nothing is parsed here, so malformed times or durations reach the caller unchanged.
    projects.append({QString::fromStdString(project.file_path()),
                     QString::fromStdString(project.last_modify_time()),
                     QString::fromStdString(project.duration())});
  }
  return projects;
}

}  // namespace cantiva
