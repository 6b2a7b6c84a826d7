/*
 * Builds a complete float WAV file in memory, and sine samples to fill it, so tests need no
 * encoder. The header is written field by field in file order, then the samples follow as one
 * block.
 */
#include "wav_bytes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace cantiva::test {

namespace {

// Writes the low byte first, as RIFF requires: 44100 becomes 44 AC 00 00 in hex.
void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
}

void Put16(std::vector<unsigned char>& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

// The array type admits only four-character literals plus their terminator, which is not written.
void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

std::vector<unsigned char> MakeWavBytes(const std::vector<float>& interleaved, int sample_rate,
                                        int channels) {
  constexpr std::uint16_t kFloatFormat = 3;
  constexpr std::uint16_t kBits = 32;
  const auto data_size = static_cast<std::uint32_t>(interleaved.size() * sizeof(float));
  std::vector<unsigned char> out;
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
  // chunk's header, plus the samples.
  Put32(out, 36 + data_size);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFloatFormat);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(sample_rate));
  // Bytes per second, then bytes per frame: 48000 Hz stereo gives 384000 and 8.
  Put32(out, static_cast<std::uint32_t>(sample_rate * channels * kBits / 8));
  Put16(out, static_cast<std::uint16_t>(channels * kBits / 8));
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, data_size);
  const std::size_t at = out.size();
  out.resize(at + data_size);
  // Copies the floats unscaled and unclipped, so values beyond 1.0 survive.
  std::memcpy(out.data() + at, interleaved.data(), data_size);
  return out;
}

std::vector<float> Sine(double frequency, int sample_rate, int frames, float amplitude,
                        int channels) {
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f) {
    const auto value = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * frequency * f / sample_rate));
    // Repeats the value for each channel, keeping the frames interleaved; all channels are
    // identical.
    out.insert(out.end(), channels, value);
  }
  return out;
}

}  // namespace cantiva::test
