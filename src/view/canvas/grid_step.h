#pragma once

#include <memory>

#include "works/bean/work.h"

namespace cantiva::canvas {

// The snapping and grid step at a time signature: one beat on the beat grid, else one grid
// cell of the song's snap division (two thirds of it in triplet mode); at least one tick.
int GridStep(const Work& work, const std::shared_ptr<const Beat>& beat, bool beat_grid);

}  // namespace cantiva::canvas
