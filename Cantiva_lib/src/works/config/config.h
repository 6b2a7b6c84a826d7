#pragma once

#include <QString>

#include "cantiva_config.pb.h"

namespace cantiva {

// Holder of the settings file of earlier versions ("orvane_cantiva3.config"), read once so
// that its recent projects can be carried into the works database.
class Config {
 public:
  using RecentProjects = google::protobuf::RepeatedPtrField<proto::RecentProject>;

  Config() = default;
  ~Config();

  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // The settings file inside the folder of settings files.
  static QString GetConfigFilePath();

  // Reads the settings file. Returns its recent projects (valid while this Config lives),
  // or null when the file is missing, cannot be opened or does not parse.
  RecentProjects* Load();

  // The path the last Load() read; empty before.
  const QString& file_path() const { return file_path_; }

 private:
  proto::AppConfig app_config_;
  QString file_path_;
};

}  // namespace cantiva
