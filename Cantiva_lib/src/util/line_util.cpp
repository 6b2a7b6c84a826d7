#include "util/line_util.h"

#include <cmath>

namespace cantiva {

namespace {

// Stored curves and service replies were computed with this rounded ln 2; keeping it makes
// conversions of stored values come out the same.
constexpr double kLn2 = 0.69314718056;
constexpr double kReferenceHz = 220.0;
constexpr float kReferenceRow = 57.5f;
constexpr double kSemitonesPerOctave = 12.0;

}  // namespace

double LineUtil::GetPitch(float hz) {
  if (hz == 0.0f) return -1.0;
  const double semitones = std::log(hz / kReferenceHz) * kSemitonesPerOctave / kLn2;
  return static_cast<double>(static_cast<float>(semitones) + kReferenceRow);
}

float LineUtil::GetF0(double pitch) {
  if (pitch == -1.0) return 0.0f;
  const double ratio = std::exp((pitch - kReferenceRow) * kLn2 / kSemitonesPerOctave);
  return static_cast<float>(ratio) * static_cast<float>(kReferenceHz);
}

}  // namespace cantiva
