/*
 * Turns a cut-off frequency into the coefficients of a first-order filter. Each setter gets k =
 * tan(pi x fc / fs) from prewarp and hands its section's numerator and denominator to set, which
 * divides by a0 so that the running filter needs no division. Retuning keeps the signal history;
 * mute clears it and leaves the coefficients.
 */
#include "iir_1st_f.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fv3 {

namespace {
constexpr double kHighestCutoffRatio = 0.49;
}

// At fc = fs / 4, k = 1, so the low-pass gets b0 = b1 = 0.5 and a1 = 0.
double iir_1st_f::prewarp(double fc, double fs) {
  if (!(fs > 0.0)) return 0.0;
  const double limited = std::clamp(std::isnan(fc) ? 0.0 : fc, 0.0, kHighestCutoffRatio * fs);
  return std::tan(std::numbers::pi * limited / fs);
}

void iir_1st_f::set(double b0, double b1, double a0, double a1) {
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  a1_ = static_cast<float>(a1 / a0);
}

void iir_1st_f::setLPF_BW(double fc, double fs) {
  const double k = prewarp(fc, fs);
  set(k, k, k + 1.0, k - 1.0);
}

void iir_1st_f::setHPF_BW(double fc, double fs) {
  const double k = prewarp(fc, fs);
  set(1.0, -1.0, k + 1.0, k - 1.0);
}

void iir_1st_f::setAPF_BW(double fc, double fs) {
  const double k = prewarp(fc, fs);
  set(k - 1.0, k + 1.0, k + 1.0, k - 1.0);
}

void iir_1st_f::setLSF_BW(double fc, double gain, double fs) {
  const double k = prewarp(fc, fs);
  set(k * gain + 1.0, k * gain - 1.0, k + 1.0, k - 1.0);
}

void iir_1st_f::setHSF_BW(double fc, double gain, double fs) {
  const double k = prewarp(fc, fs);
  set(gain + k, k - gain, k + 1.0, k - 1.0);
}

void iir_1st_f::mute() {
  x1_ = 0.0f;
  y1_ = 0.0f;
}

}  // namespace fv3
