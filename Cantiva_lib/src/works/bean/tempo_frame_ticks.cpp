// Frame times to ticks, a tempo segment at a time. This file is built so that the compiler may
// vectorise the run loop (see Cantiva_lib/CMakeLists.txt).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "works/bean/tempo_map.h"

namespace cantiva {

namespace {

// Offsets (ticks from a segment's start) below this truncate to an int with room left for the
// rounding step, so a run rounds them in double and int arithmetic alone.
constexpr double kRunOffsetLimit = 0x1p30;

// Offsets before a segment's start (only a tempo time edited in place gives them) take
// RoundedTick frame by frame.
bool IsRunOffset(double offset) { return offset >= 0 && offset < kRunOffsetLimit; }

// A clamp bound less the segment's start tick, saturated to the int range: the rounded offsets
// of a run lie well inside it, so saturating never changes a clamped result.
int OffsetBound(int bound, int pos) { return ClampToInt(int64_t{bound} - pos); }

}  // namespace

void TempoMap::TickCursor::FrameTicks(double first, double step, int from, int count, int lowest,
                                      int highest, int* ticks) {
  const int end = from + count;
  for (int i = from; i < end;) {
    const double seconds = i * step + first;
    const int run_end = InSegment(seconds) ? SegmentRunEnd(first, step, i, end) : i;
    const int pos = segment_pos_;
    const double time = segment_time_;
    const double ticks_per_second = segment_ticks_per_second_;
    const auto offset = [&](int frame) { return (frame * step + first - time) * ticks_per_second; };
    // The offsets rise or fall with the frames, so the run's ends bound them all. A frame
    // outside the segment, or a run too far out for int arithmetic, converts alone.
    if (run_end == i || !IsRunOffset(offset(i)) || !IsRunOffset(offset(run_end - 1))) {
      ticks[i - from] = std::clamp(SecondsToTick(seconds), lowest, highest);
      ++i;
      continue;
    }
    // RoundedTick without a branch: a non-negative offset rounds half away from zero by
    // truncating and adding one for a fraction of a half or more; the clamp is two selects.
    const int low = OffsetBound(lowest, pos);
    const int high = OffsetBound(highest, pos);
    for (; i < run_end; ++i) {
      const double value = offset(i);
      const double whole = static_cast<int>(value);
      const int rounded = static_cast<int>(whole + static_cast<double>(value - whole >= 0.5));
      ticks[i - from] = pos + (rounded < low ? low : (rounded > high ? high : rounded));
    }
  }
}

}  // namespace cantiva
