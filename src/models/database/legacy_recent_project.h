#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace cantiva {

// One entry of the recent-project list of the protobuf settings file, as its three texts.
struct LegacyRecentProject {
  QString file_path;
  QString last_modify_time;  // ISO 8601 date-time
  QString duration;          // seconds, decimal
};

// Loads the recent-project list of the settings file (empty when there is none).
using LegacyRecentProjectLoader = std::function<QList<LegacyRecentProject>()>;

// The loader that reads the settings file of the current format in the configuration folder.
QList<LegacyRecentProject> LoadLegacyRecentProjects();

}  // namespace cantiva
