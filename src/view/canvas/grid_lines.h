#pragma once

#include <vector>

#include "works/bean/work.h"

namespace cantiva::canvas {

enum class GridLineKind { kBar, kBeat, kCell };

struct GridLine {
  int tick;
  GridLineKind kind;
};

// The bar, beat and grid-cell lines to draw over the ticks left_tick .. right_tick, in tick
// order, for a view on the beat grid or on the cell grid at |pixels_per_tick|. The search
// starts one bar before the left edge so that a line at the edge is never missed; lines stay
// at least 20 px apart (the step widens to beats, bars, then whole groups of bars) and never
// lie before tick 0 or at or after the song length.
std::vector<GridLine> GridLines(const Work& work, bool beat_grid, double pixels_per_tick,
                                int left_tick, int right_tick);

}  // namespace cantiva::canvas
