/*
 * Holds the save step the project fuzzers share: a work becomes a model, then bytes, which must
 * match the direct writer's output and parse into a new work.
 */
#include "project_round_trip.h"

#include <glog/logging.h>
#include <google/protobuf/message_lite.h>

#include <cstdlib>

namespace cantiva::fuzz {

void SilenceLibraryLogs() {
  FLAGS_minloglevel = google::GLOG_FATAL;
  google::protobuf::SetLogHandler(nullptr);
}

std::string SaveAndReopen(const ProjectFileManager& manager, const std::shared_ptr<Work>& work,
                          std::shared_ptr<Work>* reopened) {
  proto::AppModel model;
  // WorkFileBytes below gets the same file name, since the two outputs are compared byte for byte.
  manager.CreateWorkModel(work, "fuzz.mela3", &model);
  std::string bytes = model.SerializeAsString();
  // Saving writes the node lists itself; it must give the serialised tree's bytes.
  if (manager.WorkFileBytes(work, QStringLiteral("fuzz.mela3")) != bytes) abort();
  WorksParseError error(WorksParseError::kNoError);
  *reopened = manager.ParseNewWorkFile(bytes, &error);
  if (!*reopened) abort();
  // Returned so that a caller can compare successive saves.
  return bytes;
}

}  // namespace cantiva::fuzz
