/*
 * Converts between seconds and frame indexes, for negative times as well.
 */
#include <cmath>

#include "ai/engine/synth_util.h"

namespace cantiva {

int SynthUtil::GetRoundFrameIndexFromSec(double seconds) {
  const float frames = static_cast<float>(seconds * kFramesPerSecond);
  return static_cast<int>(std::round(frames));
}

int SynthUtil::GetFloorFrameIndexFromSec(double seconds) {
  // The floor must come before the cast, which truncates towards zero: -0.012 s is -2.4 frames and
  // gives -3, not -2.
  return static_cast<int>(std::floor(seconds * kFramesPerSecond));
}

int SynthUtil::GetCeilFrameIndexFromSec(double seconds) {
  return static_cast<int>(std::ceil(seconds * kFramesPerSecond));
}

double SynthUtil::GetSecFromFrameIndex(int frame) {
  return static_cast<double>(frame) / kFramesPerSecond;
}

}  // namespace cantiva
