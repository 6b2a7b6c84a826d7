// Feeds arbitrary bytes to the audio decoder from memory, as sung fragments arrive. Whatever
// opens decodes within the decoder's bound, and a read of a fixed length yields exactly that.
#include <cstdint>
#include <cstdlib>

#include "decoded_bounds.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace {

constexpr double kFixedSeconds = 0.5;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cantiva::fuzz::SilenceDecoderLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const audio::AudioProperties output = cantiva::fuzz::kFuzzOutput;
  {
    media::FFmpegAudioDecoder decoder;
    if (!decoder.OpenFromMemory(data, size, &output)) return 0;
    float* values = nullptr;
    const std::uint64_t count = decoder.readAllFrame(&values);
    cantiva::fuzz::CheckDecodedLength(count);
    std::free(values);
  }
  media::FFmpegAudioDecoder decoder;
  if (!decoder.OpenFromMemory(data, size, &output)) return 0;
  float* values = nullptr;
  const std::uint64_t count = decoder.ReadAllFrameWithDuration(&values, kFixedSeconds);
  if (count != static_cast<std::uint64_t>(output.sampleRate * kFixedSeconds)) std::abort();
  std::free(values);
  return 0;
}
