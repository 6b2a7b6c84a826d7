#pragma once

#include <cstdint>
#include <span>

namespace cantiva::test {

// Root mean square of the samples; 0 for none.
double Rms(std::span<const float> samples);
// Largest absolute sample; 0 for none.
float Peak(std::span<const float> samples);
// Index of the first sample whose magnitude exceeds `threshold`; -1 when there is none.
std::int64_t FirstNonZero(std::span<const float> samples, float threshold = 0.0f);
// Frequency in Hz of a periodic signal with one rising zero crossing per period, from the
// interpolated positions of its first and last rising crossings; 0 with fewer than two.
double EstimateFrequency(std::span<const float> samples, int sample_rate);

}  // namespace cantiva::test
