/*
 * Picks an export's sample format from the path's extension, matched in lower case only. WAV goes
 * by sample width, while MP3 and M4A go by channel count, because their bit setting is a bit rate.
 */
#include "audio/export_format.h"

#include "audio/audio_properties.h"

namespace audio {

namespace {

std::string extensionOf(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

}  // namespace

int exportSampleFormat(const std::string& path, int channels, int bits) {
  if (extensionOf(path) == "wav") {
    switch (bits) {
      case 16:
        return sample_format::kS16;
      case 24:
        // The codec library has no packed 24-bit sample format, so 24-bit audio travels in 32-bit
        // integers.
        return sample_format::kS32;
      case 32:
        return sample_format::kFloat;
      default:
        return -1;
    }
  }
  if (exportTakesBitRate(path)) {
    return channels == 1 ? sample_format::kFloat : sample_format::kFloatPlanar;
  }
  return -1;
}

bool exportTakesBitRate(const std::string& path) {
  const std::string extension = extensionOf(path);
  return extension == "mp3" || extension == "m4a";
}

}  // namespace audio
