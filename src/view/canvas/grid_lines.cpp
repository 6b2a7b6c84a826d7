/*
 * Computes which grid lines to draw for a range of ticks. GridLines widens the range to whole-bar
 * margins, then walks the time signatures that overlap it. For each one DrawnStep picks a step
 * wide enough on screen, and each tick on that step is classed as bar, beat or cell line. Ticks
 * are counted from the start of their time signature, so the pattern begins anew wherever the
 * signature changes.
 */
#include "view/canvas/grid_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "view/canvas/grid_step.h"
#include "view/common/theme/canvas_theme.h"

namespace cantiva::canvas {

namespace {

using theme::canvas::kGridMinSpacing;

// The distance between drawn lines: the finest common step of beats and cells that keeps the
// lines kGridMinSpacing apart, else whole beats, else whole bars, else groups of bars.
int64_t DrawnStep(int64_t beat_ticks, int64_t cell_ticks, int64_t bar_ticks, double px) {
  const auto dense = [px](int64_t step) {
    return static_cast<double>(step) * px < kGridMinSpacing;
  };
  int64_t step = std::gcd(beat_ticks, cell_ticks);
  // Each candidate is a divisor of the beat, so beat lines are never stepped over. With beats of
  // 480 and cells of 120 the candidates run 120, 240, 120, 480, and the first one wide enough
  // wins.
  for (int64_t m = 2; dense(step) && step < beat_ticks; ++m) {
    step = std::gcd(beat_ticks, cell_ticks * m);
  }
  for (int64_t m = 2; dense(step) && step < bar_ticks; ++m) {
    step = std::gcd(bar_ticks, beat_ticks * m);
  }
  if (!dense(step)) return step;
  // Here even one bar is too narrow, hence at least 2. With bars 3 px wide and a spacing of 20 px,
  // ceil(20 / 3) gives 7 bars, or 21 px. The two loops below correct a rounding error of the
  // division in either direction.
  auto bars = std::max<int64_t>(
      2, static_cast<int64_t>(std::ceil(kGridMinSpacing / (static_cast<double>(bar_ticks) * px))));
  while (dense(bars * bar_ticks)) ++bars;
  while (bars > 2 && !dense((bars - 1) * bar_ticks)) --bars;
  return bars * bar_ticks;
}

}  // namespace

std::vector<GridLine> GridLines(const Work& work, bool beat_grid, double pixels_per_tick,
                                int left_tick, int right_tick) {
  std::vector<GridLine> lines;
  if (work.BeatSize() == 0 || pixels_per_tick <= 0) return lines;
  const int left_bar =
      work.GetTickByBarIndex(std::max(0, work.GetBarIndexByTick(std::max(0, left_tick))));
  const int64_t bar_at_left = work.GetPerBarTicks(work.GetBeatByTick(left_bar));
  const int64_t start = std::max<int64_t>(0, left_bar - bar_at_left);
  // A range ending less than one bar after start is stretched to two bars from start.
  const int64_t end = right_tick - start >= bar_at_left ? right_tick : start + 2 * bar_at_left;
  const int64_t song_end = work.duration();

  const int first = work.GetBeatIndex(work.GetBeatByTick(static_cast<int>(start)));
  const int last =
      work.GetBeatIndex(work.GetBeatByTick(static_cast<int>(std::min<int64_t>(end, INT32_MAX))));
  for (int index = std::max(0, first); index <= last; ++index) {
    const std::shared_ptr<const Beat> beat = work.GetBeatByIndex(index);
    const int64_t from = work.GetBeatTick(beat);
    const int64_t next =
        index + 1 < work.BeatSize() ? work.GetBeatTick(work.GetBeatByIndex(index + 1)) : song_end;
    // The end is exclusive, so a line where the next signature begins is left to that signature,
    // and none is drawn at the song's end.
    const int64_t until = std::min({next, end, song_end});
    const int64_t beat_ticks = work.GetPerBeatTicks(beat);
    const int64_t bar_ticks = static_cast<int64_t>(beat->x()) * beat_ticks;
    const int64_t cell_ticks = GridStep(work, beat, beat_grid);
    const int64_t step = DrawnStep(beat_ticks, cell_ticks, bar_ticks, pixels_per_tick);
    int64_t tick = from;
    // Rounds up to the first step at or after start while staying on the signature's own grid:
    // from 0, start 1000 and step 480 give (1000 + 479) / 480 = 3 steps, tick 1440.
    if (tick < start) tick += (start - from + step - 1) / step * step;
    for (; tick < until; tick += step) {
      const int64_t offset = tick - from;
      // The widest kind wins where several coincide. A step may also hit none of them: beats of
      // 480 and cells of 320 have the common step 160, and offset 160 gets no line.
      if (offset % bar_ticks == 0) {
        lines.push_back({static_cast<int>(tick), GridLineKind::kBar});
      } else if (offset % beat_ticks == 0) {
        lines.push_back({static_cast<int>(tick), GridLineKind::kBeat});
      } else if (offset % cell_ticks == 0) {
        lines.push_back({static_cast<int>(tick), GridLineKind::kCell});
      }
    }
  }
  return lines;
}

}  // namespace cantiva::canvas
