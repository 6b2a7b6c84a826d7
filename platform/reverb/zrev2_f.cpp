#include "zrev2_f.h"

namespace fv3 {

namespace {
constexpr double kMinRsFactor = 0.1;
constexpr double kMaxRsFactor = 2.0;

// Line lengths are spread over a little more than an octave and share no common factor, so
// that the network's modes do not pile up; the input diffusers follow Dattorro's plate.
const fdnrev_f::Layout kLayout{
    .lineMs = {64.7, 77.5, 89.9, 100.9, 113.5, 125.9, 136.9, 149.5},
    .lineAllpassMs = {3.1, 4.3, 5.3, 6.1, 3.7, 4.7, 5.9, 6.7},
    .inputDiffusionMsL = {4.77, 3.59, 12.73, 9.30},
    .inputDiffusionMsR = {4.93, 3.71, 12.29, 9.67},
    .outputDiffusionMsL = {1.9, 2.7},
    .outputDiffusionMsR = {2.1, 2.9},
};
}  // namespace

zrev2_f::zrev2_f() : fdnrev_f(kLayout, kMinRsFactor, kMaxRsFactor) {
  setFsFactors();
  updateBands();
  updateModulation();
}

void zrev2_f::setxover_low(double hz) {
  xoverLow_ = hz;
  updateBands();
}

void zrev2_f::setxover_high(double hz) {
  xoverHigh_ = hz;
  updateBands();
}

void zrev2_f::setrt60_factor_low(double factor) {
  factorLow_ = factor;
  updateBands();
}

void zrev2_f::setrt60_factor_high(double factor) {
  factorHigh_ = factor;
  updateBands();
}

void zrev2_f::setspin(double hz) {
  spin_ = hz;
  updateModulation();
}

void zrev2_f::setspinfactor(double factor) {
  spinFactor_ = factor;
  updateModulation();
}

void zrev2_f::setwander(double ms) {
  wander_ = ms;
  updateModulation();
}

void zrev2_f::setlfofactor(double factor) {
  lfoFactor_ = factor;
  updateModulation();
}

void zrev2_f::updateBands() {
  setLowBand(xoverLow_, factorLow_);
  setHighBand(xoverHigh_, factorHigh_);
}

void zrev2_f::updateModulation() {
  for (int group = 0; group < 2; ++group) {
    setModulation(group, spin_ * spinFactor_, wander_ * lfoFactor_);
  }
}

}  // namespace fv3
