// Feeds arbitrary bytes to the JSON score import. Whatever opens must save and open again.
#include <glog/logging.h>
#include <google/protobuf/stubs/logging.h>

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "works/project/project_file_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FLAGS_minloglevel = google::GLOG_FATAL;
  // Damaged strings are reported by the protobuf library on every input.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const cantiva::ProjectFileManager manager;
  cantiva::WorksParseError error(cantiva::WorksParseError::kNoError);
  const auto work = manager.ParseScore(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
  if (!work) return 0;
  cantiva::proto::AppModel saved;
  manager.CreateWorkModel(work, "score.mela3", &saved);
  if (!manager.ParseNewWorkFile(saved.SerializeAsString(), &error)) abort();
  return 0;
}
