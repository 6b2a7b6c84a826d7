#pragma once

#include <filesystem>
#include <vector>

namespace cantiva::test {

// The samples of a PCM (16, 24 or 32-bit integer) or 32-bit float WAV file, as floats in [-1, 1),
// for checking exported files sample by sample.
struct WavContents {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  bool is_float = false;
  std::vector<float> interleaved;

  size_t frames() const { return channels == 0 ? 0 : interleaved.size() / channels; }
  // The samples of one channel.
  std::vector<float> channel(int index) const;
};

// Empty contents (channels 0) when the file is missing or not such a WAV file.
WavContents ReadWav(const std::filesystem::path& file);

}  // namespace cantiva::test
