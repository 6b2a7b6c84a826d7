#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace audio {

// The samples of a mono 16-bit PCM WAV file, where they lie in the file's bytes (little-endian,
// as the file holds them).
struct Pcm16Samples {
  const char* data = nullptr;
  std::int64_t frames = 0;
};

// The samples of `bytes` when they are a mono 16-bit PCM WAV file at `sampleRate`; nothing for
// any other file or a damaged one.
std::optional<Pcm16Samples> FindPcm16Samples(const std::string& bytes, int sampleRate);

// A mono 16-bit PCM WAV file at `sampleRate` holding `frames` samples.
std::string MakePcm16Wav(const std::int16_t* samples, std::int64_t frames, int sampleRate);

}  // namespace audio
