// Feeds arbitrary bytes, written to a file, to the source that audio clips are decoded into.
// Whatever decodes holds whole frames within the decoder's bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/file_data_source.h"
#include "decoded_bounds.h"

namespace {

std::string clipPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cantiva::fuzz::SilenceDecoderLogs();
  const char* folder = std::getenv("TMPDIR");
  clipPath = std::string(folder != nullptr ? folder : "/tmp") + "/file_data_source_fuzzer." +
             std::to_string(getpid()) + ".clip";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(clipPath.c_str(), "wb");
  if (file == nullptr) std::abort();
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) std::abort();
  const auto source = audio::FileDataSource::newFromCompressedAssetUsingSampleRate(
      clipPath, cantiva::fuzz::kFuzzOutput.sampleRate);
  std::remove(clipPath.c_str());
  if (source == nullptr) return 0;
  // The clip keeps the source's channel count; the bound is per channel.
  const auto channels = static_cast<std::uint64_t>(source->getProperties().channels);
  if (channels == 0 || source->getSize() % channels != 0) std::abort();
  cantiva::fuzz::CheckDecodedLength(source->frames());
  return 0;
}
