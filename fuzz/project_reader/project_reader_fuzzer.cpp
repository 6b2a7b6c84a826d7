// Feeds arbitrary bytes to the project file reader as a serialized project. Whatever opens
// must save, whatever was saved must open again, and after the first save (which may drop
// values the file format cannot carry, such as a pitch of 0) every further save of the
// reopened song writes the same bytes.
#include <glog/logging.h>
#include <google/protobuf/stubs/logging.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "works/project/project_file_manager.h"

namespace {

// The bytes a save of |work| writes; aborts when they do not open again.
std::string SaveAndReopen(const cantiva::ProjectFileManager& manager,
                          const std::shared_ptr<cantiva::Work>& work,
                          std::shared_ptr<cantiva::Work>* reopened) {
  cantiva::proto::AppModel model;
  manager.CreateWorkModel(work, "fuzz.mela3", &model);
  std::string bytes = model.SerializeAsString();
  cantiva::WorksParseError error(cantiva::WorksParseError::kNoError);
  *reopened = manager.ParseNewWorkFile(bytes, &error);
  if (!*reopened) abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FLAGS_minloglevel = google::GLOG_FATAL;
  // Damaged strings are reported by the protobuf library on every input.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const cantiva::ProjectFileManager manager;
  cantiva::WorksParseError error(cantiva::WorksParseError::kNoError);
  const auto work =
      manager.ParseNewWorkFile(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!work) return 0;
  std::shared_ptr<cantiva::Work> first;
  std::shared_ptr<cantiva::Work> second;
  std::shared_ptr<cantiva::Work> third;
  SaveAndReopen(manager, work, &first);
  const std::string settled = SaveAndReopen(manager, first, &second);
  if (SaveAndReopen(manager, second, &third) != settled) abort();
  return 0;
}
