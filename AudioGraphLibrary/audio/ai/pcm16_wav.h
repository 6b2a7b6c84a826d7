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

// Writes `level` at `at` as a WAV file holds it (little-endian, two bytes).
void WritePcm16Level(char* at, std::int16_t level);

// The samples of `bytes` when they are a mono 16-bit PCM WAV file at `sampleRate`; nothing for
// any other file or a damaged one.
std::optional<Pcm16Samples> FindPcm16Samples(const std::string& bytes, int sampleRate);

// A mono 16-bit PCM WAV file at `sampleRate` holding `frames` samples.
std::string MakePcm16Wav(const std::int16_t* samples, std::int64_t frames, int sampleRate);
// The same file with `frames` samples of silence, its samples the last 2 × `frames` bytes, for
// a writer that fills them in place.
std::string MakeSilentPcm16Wav(std::int64_t frames, int sampleRate);

}  // namespace audio
