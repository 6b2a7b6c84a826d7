#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cantiva::test {

struct DecodedAudio {
  std::string container;  // FFmpeg's name of the container it found ("wav", "mp3", ...)
  int sample_rate = 0;
  std::vector<float> samples;  // mono
};

// Decodes one complete audio file held in memory, finding its container by probing the bytes
// as the editor does. Nothing when the bytes are no audio.
std::optional<DecodedAudio> DecodeAudio(const std::string& file);

// The fundamental of samples [begin, end) seconds by normalised autocorrelation, in Hz; 0 when
// the stretch holds no periodic sound between 60 and 1500 Hz.
double EstimatePitchHz(const DecodedAudio& audio, double begin, double end);

// Root mean square of samples [begin, end) seconds.
double Loudness(const DecodedAudio& audio, double begin, double end);

}  // namespace cantiva::test
