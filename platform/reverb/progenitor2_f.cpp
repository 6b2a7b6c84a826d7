/*
 * Maps the room model's controls onto the feedback delay network it derives from. Each setter
 * stores its value and passes it on together with the stored partner that the base call also
 * takes, so rate and depth, or bass frequency and boost, can be set in either order. The
 * constructor sends the defaults the same way.
 */
#include "progenitor2_f.h"

#include <cmath>

namespace fv3 {

namespace {
constexpr double kMinRsFactor = 0.1;
constexpr double kMaxRsFactor = 4.0;
// Decay factor of the damped highs.
constexpr double kDampedDecayFactor = 0.5;

const fdnrev_f::Layout kLayout{
    .lineMs = {21.7, 25.3, 28.9, 32.3, 35.9, 39.1, 42.7, 46.3},
    .lineAllpassMs = {2.3, 2.9, 3.4, 3.9, 2.6, 3.1, 3.6, 4.1},
    .inputDiffusionMsL = {2.39, 1.80, 6.37, 4.65},
    .inputDiffusionMsR = {2.47, 1.86, 6.15, 4.84},
    .outputDiffusionMsL = {1.3, 2.1},
    .outputDiffusionMsR = {1.5, 2.3},
};
}  // namespace

progenitor2_f::progenitor2_f() : fdnrev_f(kLayout, kMinRsFactor, kMaxRsFactor) {
  setFsFactors();
  setdamp(damp_);
  setdamp2(damp2_);
  setModulation(0, spin_, wander_);
  setModulation(1, spin2_, wander2_);
}

void progenitor2_f::setdamp(double hz) {
  damp_ = hz;
  setHighBand(damp_, kDampedDecayFactor);
}

void progenitor2_f::setdamp2(double hz) {
  damp2_ = hz;
  setLowBand(damp2_, 1.0 + bassBoost_);
}

void progenitor2_f::setbassboost(double boost) {
  // Negative and non-finite boosts become 0, so the low-band factor stays at 1 or more; a boost of
  // 0.5 gives 1.5.
  bassBoost_ = std::isfinite(boost) && boost > 0.0 ? boost : 0.0;
  setLowBand(damp2_, 1.0 + bassBoost_);
}

void progenitor2_f::setoutputdamp(double hz) { setoutputlpf(hz); }

void progenitor2_f::setspin(double hz) {
  spin_ = hz;
  setModulation(0, spin_, wander_);
}

void progenitor2_f::setspin2(double hz) {
  spin2_ = hz;
  setModulation(1, spin2_, wander2_);
}

void progenitor2_f::setwander(double ms) {
  wander_ = ms;
  setModulation(0, spin_, wander_);
}

void progenitor2_f::setwander2(double ms) {
  wander2_ = ms;
  setModulation(1, spin2_, wander2_);
}

}  // namespace fv3
