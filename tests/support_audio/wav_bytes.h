#pragma once

#include <vector>

namespace cantiva::test {

// A complete 32-bit float WAV file in memory holding `interleaved` samples of `channels`
// channels, written by us so that tests know every sample value exactly.
std::vector<unsigned char> MakeWavBytes(const std::vector<float>& interleaved, int sample_rate,
                                        int channels = 1);

// `frames` samples of a sine at `frequency` and `amplitude`, repeated on `channels` channels.
std::vector<float> Sine(double frequency, int sample_rate, int frames, float amplitude = 0.5f,
                        int channels = 1);

}  // namespace cantiva::test
