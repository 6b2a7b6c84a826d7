/*
 * Turns an impulse response or other signal into numbers for decay tests. Band-pass filtering
 * comes first where a caller wants one frequency range; its result then goes either to the decay
 * time fit or to the window energies. The functions share no state, and each filter call starts
 * from silence.
 */
#include "decay_measures.h"

#include <cmath>
#include <numbers>

namespace cantiva::test {

namespace {
// Second-order Butterworth section (Q = 1/sqrt 2) by the bilinear transform.
struct Biquad {
  // The coefficients are already divided by a0, so process() needs no division.
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  float process(float in) {
    const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    return static_cast<float>(out);
  }
};

Biquad Butterworth(double hz, int sampleRate, bool highPass) {
  const double w = 2.0 * std::numbers::pi * hz / sampleRate;
  // This is sin(w) / 2Q with Q = 0.7071. At a quarter of the sample rate w is pi/2, so alpha is
  // 0.7071, c is 0 and the low-pass b0 becomes 0.5 / 1.7071 = 0.293.
  const double alpha = std::sin(w) / (2.0 * std::numbers::sqrt2 / 2.0);
  const double c = std::cos(w);
  const double a0 = 1.0 + alpha;
  const double b1 = highPass ? -(1.0 + c) : 1.0 - c;
  const double b0 = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
  return {b0 / a0, b1 / a0, b0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}
}  // namespace

std::vector<float> BandPass(std::span<const float> samples, double lowHz, double highHz,
                            int sampleRate) {
  // Two equal second-order sections per edge make the fourth order, and put each edge at -6 dB
  // instead of -3 dB.
  Biquad stages[] = {Butterworth(lowHz, sampleRate, true), Butterworth(lowHz, sampleRate, true),
                     Butterworth(highHz, sampleRate, false),
                     Butterworth(highHz, sampleRate, false)};
  std::vector<float> out(samples.begin(), samples.end());
  for (float& sample : out) {
    for (Biquad& stage : stages) sample = stage.process(sample);
  }
  return out;
}

double SchroederRt60(std::span<const float> response, int sampleRate) {
  // The extra last entry stays 0 and starts the backward sum.
  std::vector<double> remaining(response.size() + 1, 0.0);
  for (std::size_t i = response.size(); i-- > 0;) {
    remaining[i] = remaining[i + 1] + static_cast<double>(response[i]) * response[i];
  }
  // An empty or silent response ends here, before the division by the total energy.
  if (remaining[0] <= 0.0) return 0.0;
  // Least-squares line through the curve (in dB) between -5 and -25 dB.
  double n = 0, sumT = 0, sumL = 0, sumTT = 0, sumTL = 0;
  bool reached = false;
  for (std::size_t i = 0; i < response.size(); ++i) {
    // The tiny addend keeps the logarithm finite where the remaining energy is 0.
    const double level = 10.0 * std::log10(remaining[i] / remaining[0] + 1e-300);
    if (level > -5.0) continue;
    // The curve never rises, so nothing after the first point below -25 dB can belong to the fit.
    if (level < -25.0) {
      reached = true;
      break;
    }
    const double t = static_cast<double>(i) / sampleRate;
    n += 1;
    sumT += t;
    sumL += level;
    sumTT += t * t;
    sumTL += t * level;
  }
  if (!reached || n < 2) return 0.0;
  // The slope is in dB per second: -30 gives 2 seconds.
  const double slope = (n * sumTL - sumT * sumL) / (n * sumTT - sumT * sumT);
  return -60.0 / slope;
}

std::vector<double> WindowEnergies(std::span<const float> samples, double windowSeconds,
                                   int sampleRate) {
  const auto window = static_cast<std::size_t>(windowSeconds * sampleRate);
  std::vector<double> energies;
  // An incomplete last window is dropped: 250 ms in windows of 100 ms give two energies. A window
  // must hold at least one sample for the loop to advance.
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double energy = 0.0;
    for (std::size_t i = start; i < start + window; ++i) {
      energy += static_cast<double>(samples[i]) * samples[i];
    }
    energies.push_back(energy);
  }
  return energies;
}

}  // namespace cantiva::test
