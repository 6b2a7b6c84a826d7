// Feeds arbitrary bytes to the legacy project import. Whatever opens must save and open again.
#include <QByteArray>
#include <cstdint>

#include "project_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cantiva::fuzz::SilenceLibraryLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const cantiva::ProjectFileManager manager;
  cantiva::WorksParseError error(cantiva::WorksParseError::kNoError);
  const auto work = manager.Parse(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
  if (!work) return 0;
  std::shared_ptr<cantiva::Work> reopened;
  cantiva::fuzz::SaveAndReopen(manager, work, &reopened);
  return 0;
}
