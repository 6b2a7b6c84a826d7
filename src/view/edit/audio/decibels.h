#pragma once

#include <cmath>

namespace cantiva {

// The song keeps volumes in decibels; the engine takes linear gain factors.
inline float DecibelsToGain(float decibels) {
  return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

}  // namespace cantiva
