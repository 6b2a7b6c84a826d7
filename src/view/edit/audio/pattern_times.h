#pragma once

#include "works/bean/pattern/pattern.h"
#include "works/bean/tempo_map.h"

namespace cantiva {

// A pattern's bounds on the song timeline in seconds, each bound converted through the tempo
// map on its own so that a pattern spanning a tempo change gets exact bounds.
struct PatternTimes {
  double real_start = 0;
  double real_end = 0;
  double play_start = 0;
  double play_end = 0;

  static PatternTimes Of(const Pattern& pattern, const TempoMap& tempo_map);
};

}  // namespace cantiva
