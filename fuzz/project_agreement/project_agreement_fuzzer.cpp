// Feeds arbitrary bytes to the project file reader, which takes plain bytes apart itself and
// leaves every other form to protobuf: the song it opens, or the error it gives, must be the
// one that building the song from protobuf's own parse of the bytes gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project_round_trip.h"
#include "protobuf_agreement.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cantiva::fuzz::SilenceLibraryLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto disagreement = cantiva::DisagreementWithProtobuf(bytes)) {
    std::fprintf(stderr, "%s\n", disagreement->c_str());
    abort();
  }
  return 0;
}
