#pragma once

namespace audio {

// Sample layout codes, numbered as the codec library numbers its sample formats.
namespace sample_format {
inline constexpr int kS16 = 1;
inline constexpr int kS32 = 2;
inline constexpr int kFloat = 3;
inline constexpr int kS16Planar = 6;
inline constexpr int kS32Planar = 7;
inline constexpr int kFloatPlanar = 8;
}  // namespace sample_format

inline constexpr int kDefaultSampleRate = 44100;

// Channel count, rate and sample layout of a stream of audio. The engine's live buffers are
// planar float; decoded data handed to the engine is interleaved float.
struct AudioProperties {
  int channels = 2;
  int sampleRate = kDefaultSampleRate;
  int sampleFormat = sample_format::kFloat;

  bool operator==(const AudioProperties&) const = default;
};

}  // namespace audio
