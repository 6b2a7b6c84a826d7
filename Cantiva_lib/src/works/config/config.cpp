/*
 * Locates the settings file and parses it as one protobuf message, lending out a pointer into that
 * message instead of a copy.
 */
#include "works/config/config.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <fstream>

#include "util/path_utils.h"

namespace cantiva {

namespace {

const char kConfigFileName[] = "orvane_cantiva3.config";

}  // namespace

Config::~Config() { app_config_.Clear(); }

QString Config::GetConfigFilePath() {
  return QDir(PathUtils::GetConfigFilePath()).filePath(kConfigFileName);
}

Config::RecentProjects* Config::Load() {
  file_path_ = GetConfigFilePath();
  if (!QFile::exists(file_path_)) return nullptr;
  // Binary mode keeps line-end translation from altering the protobuf bytes.
  std::ifstream input(file_path_.toLocal8Bit().toStdString(), std::ios::in | std::ios::binary);
  if (!input.is_open()) {
    LOG(ERROR) << "Fild open failed";
    return nullptr;
  }
  if (!app_config_.ParseFromIstream(&input)) return nullptr;
  // Points into app_config_, so another Load() replaces the entries behind it.
  return app_config_.mutable_recent_project_list();
}

}  // namespace cantiva
