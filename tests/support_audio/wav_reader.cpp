/*
 * Walks the RIFF chunks of a WAV file held in memory, taking the layout from the format chunk and
 * the samples from the first data chunk that follows it. A data chunk met earlier is skipped,
 * because its sample width is not known yet. SampleAt turns each stored sample into a float.
 */
#include "wav_reader.h"

#include <cstdint>
#include <cstring>

#include "audio_fixtures.h"

namespace cantiva::test {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kIeeeFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// The top byte is widened to unsigned before its shift, since a set high bit would not fit a
// signed int.
std::uint32_t Get32(const unsigned char* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::uint16_t Get16(const unsigned char* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

float SampleAt(const unsigned char* at, int bits, bool is_float) {
  if (is_float) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  switch (bits) {
    case 16:
      return static_cast<std::int16_t>(Get16(at)) / 32768.0f;
    // The bytes 00 00 80 become 0x80000000, and shifting back by 8 gives -8388608, which scales to
    // -1.0.
    case 24: {
      // Sign-extended from the third byte.
      const std::int32_t value =
          static_cast<std::int32_t>((at[0] << 8) | (at[1] << 16) |
                                    (static_cast<std::uint32_t>(at[2]) << 24)) >>
          8;
      return static_cast<float>(value / 8388608.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(Get32(at)) / 2147483648.0);
  }
}

}  // namespace

std::vector<float> WavContents::channel(int index) const {
  std::vector<float> samples;
  for (size_t i = static_cast<size_t>(index); i < interleaved.size(); i += channels) {
    samples.push_back(interleaved[i]);
  }
  return samples;
}

WavContents ReadWav(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = ReadBytes(file);
  WavContents wav;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return {};
  }
  size_t at = 12;
  bool have_format = false;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = Get32(chunk + 4);
    const size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      std::uint16_t tag = Get16(bytes.data() + body);
      wav.channels = Get16(bytes.data() + body + 2);
      wav.sample_rate = static_cast<int>(Get32(bytes.data() + body + 4));
      wav.bits = Get16(bytes.data() + body + 14);
      // The extensible form keeps its real format tag in the first two bytes of the subformat
      // field, 24 bytes into the chunk.
      if (tag == kExtensible && body + 26 <= bytes.size()) tag = Get16(bytes.data() + body + 24);
      if (tag != kPcm && tag != kIeeeFloat) return {};
      wav.is_float = tag == kIeeeFloat;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && have_format) {
      const int width = wav.bits / 8;
      // A declared size beyond the end of the file is cut to the bytes present, and the loop below
      // drops an incomplete last sample.
      const size_t end = std::min(bytes.size(), body + size);
      for (size_t i = body; i + width <= end; i += width) {
        wav.interleaved.push_back(SampleAt(bytes.data() + i, wav.bits, wav.is_float));
      }
      return wav;
    }
    // RIFF chunks start on even offsets, so a 5-byte body advances by 6.
    at = body + size + (size & 1);
  }
  return {};
}

}  // namespace cantiva::test
