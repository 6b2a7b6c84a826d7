// Hall late reverberation: the feedback delay network with three decay bands (low and high
// crossovers with decay factors) and a slow, shared modulation of the line lengths.
#pragma once

#include "fdnrev_f.h"

namespace fv3 {

class zrev2_f : public fdnrev_f {
 public:
  zrev2_f();

  void setxover_low(double hz);
  void setxover_high(double hz);
  // Decay below the low crossover = the mid decay x factor.
  void setrt60_factor_low(double factor);
  // Decay above the high crossover = the mid decay x factor (at most 1).
  void setrt60_factor_high(double factor);
  // Modulation rate in Hz, scaled by the spin factor.
  void setspin(double hz);
  void setspinfactor(double factor);
  // Modulation depth in milliseconds, scaled by the LFO factor.
  void setwander(double ms);
  void setlfofactor(double factor);

 private:
  void updateBands();
  void updateModulation();

  double xoverLow_ = 500.0;
  double xoverHigh_ = 5000.0;
  double factorLow_ = 1.0;
  double factorHigh_ = 1.0;
  double spin_ = 1.0;
  double spinFactor_ = 1.0;
  double wander_ = 0.0;
  double lfoFactor_ = 1.0;
};

}  // namespace fv3
