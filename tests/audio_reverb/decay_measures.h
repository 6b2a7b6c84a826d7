#pragma once

#include <span>
#include <vector>

namespace cantiva::test {

// The samples band-limited to [lowHz, highHz] by fourth-order Butterworth high- and low-pass
// filters.
std::vector<float> BandPass(std::span<const float> samples, double lowHz, double highHz,
                            int sampleRate);
// Reverberation time in seconds from Schroeder's backward integration of the squared
// response: the slope of the energy decay curve between -5 and -25 dB, extended to 60 dB.
// 0 when the curve never falls to -25 dB.
double SchroederRt60(std::span<const float> response, int sampleRate);
// Energy of consecutive windows of `windowSeconds`.
std::vector<double> WindowEnergies(std::span<const float> samples, double windowSeconds,
                                   int sampleRate);

}  // namespace cantiva::test
