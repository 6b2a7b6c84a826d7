/*
 * Finds and builds mono 16-bit PCM WAV data in memory. Reading walks the RIFF chunks and hands
 * back a pointer into the caller's string, so that string must outlive the result unchanged.
 * Writing lays out a header followed by zeroed samples, which are then overwritten in place. Both
 * sides go byte by byte, so the byte order of the machine does not matter.
 */
#include "audio/ai/pcm16_wav.h"

#include <cstring>

namespace audio {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kFormatBytes = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kMono = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kBitsPerSample / 8;

std::uint32_t ReadLe(const char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    // Without the unsigned cast, a byte from 0x80 up could sign-extend and set the higher bits.
    value = (value << 8) | static_cast<unsigned char>(at[i]);
  }
  return value;
}

void AppendLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The byte rate at offset 8 is not compared; the caller must have 16 readable bytes at `format`.
bool IsMonoPcm16At(const char* format, int sampleRate) {
  return ReadLe(format, 2) == kPcmFormat && ReadLe(format + 2, 2) == kMono &&
         ReadLe(format + 4, 4) == static_cast<std::uint32_t>(sampleRate) &&
         ReadLe(format + 12, 2) == kBytesPerFrame && ReadLe(format + 14, 2) == kBitsPerSample;
}

}  // namespace

void WritePcm16Level(char* at, std::int16_t level) {
  const auto value = static_cast<std::uint16_t>(level);
  at[0] = static_cast<char>(value & 0xff);
  at[1] = static_cast<char>(value >> 8);
}

std::optional<Pcm16Samples> FindPcm16Samples(const std::string& bytes, int sampleRate) {
  if (bytes.size() < kRiffHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 ||
      bytes.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  bool formatFits = false;
  std::size_t at = kRiffHeaderBytes;
  // The padding after an odd chunk can put `at` one past the end, where the subtraction alone
  // would wrap around.
  while (at <= bytes.size() && bytes.size() - at >= kChunkHeaderBytes) {
    const char* chunk = bytes.data() + at;
    const std::size_t size = ReadLe(chunk + 4, 4);
    const std::size_t body = at + kChunkHeaderBytes;
    if (size > bytes.size() - body) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < kFormatBytes) return std::nullopt;
      formatFits = IsMonoPcm16At(bytes.data() + body, sampleRate);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format chunk has to come before the data, as `formatFits` is still false otherwise.
      if (!formatFits) return std::nullopt;
      // An odd trailing byte is dropped: 201 bytes give 100 frames.
      return Pcm16Samples{bytes.data() + body, static_cast<std::int64_t>(size / kBytesPerFrame)};
    }
    // Chunks start on even bytes.
    at = body + size + (size % 2);
  }
  return std::nullopt;
}

std::string MakeSilentPcm16Wav(std::int64_t frames, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(frames * kBytesPerFrame);
  std::string file;
  file.reserve(kRiffHeaderBytes + 2 * kChunkHeaderBytes + kFormatBytes + dataBytes);
  file += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 100 frames give 200 data bytes, a size of 236
  // and a file of 244 bytes.
  AppendLe(file, static_cast<std::uint32_t>(4 + 2 * kChunkHeaderBytes + kFormatBytes) + dataBytes,
           4);
  file += "WAVEfmt ";
  AppendLe(file, kFormatBytes, 4);
  AppendLe(file, kPcmFormat, 2);
  AppendLe(file, kMono, 2);
  AppendLe(file, static_cast<std::uint32_t>(sampleRate), 4);
  AppendLe(file, static_cast<std::uint32_t>(sampleRate) * kBytesPerFrame, 4);
  AppendLe(file, kBytesPerFrame, 2);
  AppendLe(file, kBitsPerSample, 2);
  file += "data";
  AppendLe(file, dataBytes, 4);
  file.resize(file.size() + dataBytes, '\0');
  return file;
}

std::string MakePcm16Wav(const std::int16_t* samples, std::int64_t frames, int sampleRate) {
  std::string file = MakeSilentPcm16Wav(frames, sampleRate);
  char* out = file.data() + file.size() - static_cast<std::size_t>(frames) * kBytesPerFrame;
  for (std::int64_t i = 0; i < frames; ++i) WritePcm16Level(out + i * kBytesPerFrame, samples[i]);
  return file;
}

}  // namespace audio
