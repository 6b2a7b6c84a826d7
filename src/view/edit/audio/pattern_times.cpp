/*
 * Turns a pattern's tick bounds into song seconds; play_pos counts from the pattern's own start,
 * so real_pos is added before it is converted.
 */
#include "view/edit/audio/pattern_times.h"

#include <cstdint>

namespace cantiva {

PatternTimes PatternTimes::Of(const Pattern& pattern, const TempoMap& tempo_map) {
  const int64_t real_pos = pattern.real_pos();
  const int64_t play_pos = real_pos + pattern.play_pos();
  return {tempo_map.TickToSeconds(real_pos), tempo_map.TickToSeconds(real_pos + pattern.real_dur()),
          tempo_map.TickToSeconds(play_pos),
          tempo_map.TickToSeconds(play_pos + pattern.play_dur())};
}

}  // namespace cantiva
