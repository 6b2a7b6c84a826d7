/*
 * Measures rendered samples in one pass each, so tests can check level, onset and pitch without
 * comparing whole buffers.
 */
#include "signal_measures.h"

#include <cmath>

namespace cantiva::test {

double Rms(std::span<const float> samples) {
  if (samples.empty()) {
    return 0.0;
  }
  double sum = 0.0;
  for (float sample : samples) {
    sum += static_cast<double>(sample) * sample;
  }
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

float Peak(std::span<const float> samples) {
  float peak = 0.0f;
  for (float sample : samples) {
    peak = std::max(peak, std::fabs(sample));
  }
  return peak;
}

std::int64_t FirstNonZero(std::span<const float> samples, float threshold) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) > threshold) {
      return static_cast<std::int64_t>(i);
    }
  }
  return -1;
}

double EstimateFrequency(std::span<const float> samples, int sample_rate) {
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float before = samples[i - 1];
    const float after = samples[i];
    // Zero counts as already risen, so a sample of exactly 0 on the way up yields one crossing,
    // not two.
    if (before < 0.0f && after >= 0.0f) {
      // Places the crossing between samples: -0.25 at index 4 and 0.75 at index 5 give 4.25.
      const double at = static_cast<double>(i - 1) + before / (before - after);
      if (crossings == 0) {
        first = at;
      }
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) {
    return 0.0;
  }
  // N crossings span N - 1 periods: 5 crossings over 400 samples at 44100 Hz give 441 Hz.
  return (crossings - 1) * static_cast<double>(sample_rate) / (last - first);
}

}  // namespace cantiva::test
