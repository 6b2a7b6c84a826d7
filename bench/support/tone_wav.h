#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace cantiva::bench {

// The bytes of a 16-bit stereo WAV file holding a sine tone of `frequency` Hz at `amplitude`
// (in sample units, at most 32767) on both channels.
inline std::vector<std::uint8_t> ToneWav16(double frequency, double amplitude, double seconds,
                                           int rate) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 4;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&bytes](const char(&text)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // integer samples
  put(2, 2);  // channels
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto sample =
        static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * frequency * i / rate));
    put(static_cast<std::uint16_t>(sample), 2);
    put(static_cast<std::uint16_t>(sample), 2);
  }
  return bytes;
}

}  // namespace cantiva::bench
