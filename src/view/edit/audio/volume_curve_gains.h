#pragma once

#include <vector>

namespace cantiva {

class SingPattern;
class TempoMap;

// A stretch of a singing pattern's volume curve as the engine plays it: one gain every 0.01 s,
// from `start_index` steps of 0.01 s after the pattern's start.
struct VolumeCurveGains {
  int start_index = 0;
  std::vector<float> values;
};

// The gains of the curve's ticks first .. first + count (relative to the pattern's start),
// sampled every 0.01 s through the tempo map; an unset (-1) or zero value plays at 1.0. A
// sample past the end of the curve reads its last value.
VolumeCurveGains BuildVolumeCurveGains(const TempoMap& tempo_map, const SingPattern& pattern,
                                       int first, int count);

}  // namespace cantiva
