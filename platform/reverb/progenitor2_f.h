// Room late reverberation: the feedback delay network with in-loop damping, a bass boost
// (longer decay below a second damping frequency), output diffusion and output damping, and
// two independently modulated groups of lines.
#pragma once

#include "fdnrev_f.h"

namespace fv3 {

class progenitor2_f : public fdnrev_f {
 public:
  progenitor2_f();

  // Frequency above which the loop damps (decay halved).
  void setdamp(double hz);
  // Frequency below which the bass boost lengthens the decay.
  void setdamp2(double hz);
  // Decay below the second damping frequency = the mid decay x (1 + boost).
  void setbassboost(double boost);
  // Low-pass on the output, in Hz.
  void setoutputdamp(double hz);
  // Modulation rate (Hz) and depth (ms) of the first and the second group of lines.
  void setspin(double hz);
  void setspin2(double hz);
  void setwander(double ms);
  void setwander2(double ms);

 private:
  double damp_ = 10000.0;
  double damp2_ = 500.0;
  double bassBoost_ = 0.0;
  double spin_ = 1.0;
  double spin2_ = 1.0;
  double wander_ = 0.0;
  double wander2_ = 0.0;
};

}  // namespace fv3
