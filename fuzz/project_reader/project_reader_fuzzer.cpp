// Feeds arbitrary bytes to the project file reader as a serialized project. Whatever opens
// must save, whatever was saved must open again, and after the first save (which may drop
// values the file format cannot carry, such as a pitch of 0) every further save of the
// reopened song writes the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project_round_trip.h"

using cantiva::fuzz::SaveAndReopen;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cantiva::fuzz::SilenceLibraryLogs();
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
